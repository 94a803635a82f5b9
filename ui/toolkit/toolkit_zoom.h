// SPDX-License-Identifier: Apache-2.0
// The form drawn larger or smaller than designed, as a whole.
#pragma once

namespace routelark::ui {

// The form drawn larger or smaller: steps > 0 zooms in by that many steps,
// < 0 out (never below the actual size), 0 back to the actual size. The
// actual size is the designed one, or larger as far as the desktop's font
// is larger than usual. FormZoom is the factor in use.
void Zoom(int steps);
double FormZoom();

}  // namespace routelark::ui
