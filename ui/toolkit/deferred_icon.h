// SPDX-License-Identifier: Apache-2.0
// An icon whose pictures are made only when something first asks for one,
// so that an icon never shown costs nothing to start with.
#pragma once

#include <QIcon>
#include <QList>
#include <QSize>
#include <functional>

namespace routelark::ui::detail {

// `make` gives the real icon, once. `sizes`, when not empty, are its sizes,
// answered without making it.
QIcon DeferredIcon(std::function<QIcon()> make, QList<QSize> sizes = {});

}  // namespace routelark::ui::detail
