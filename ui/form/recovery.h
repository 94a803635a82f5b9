// SPDX-License-Identifier: Apache-2.0
// The unsaved form kept safe from a crash or a kill: shortly after each
// change a copy of it is written to the user's private state folder (never
// beside the configuration file), removed again once the form is saved,
// discarded or closed cleanly; at the next start the window offers to
// restore a copy that no running window owns. A copy never changes what a
// run generates.
#pragma once

#include "ui/form/app_state.h"

namespace routelark::ui {

// How long after a change the copy is written.
inline constexpr int kRecoveryDelayMs = 1000;

// At start, once the form is built: offers each copy left by a window that
// ended without closing (restored: the form shows it, unsaved; declined:
// the copy is removed), then keeps this window's own.
void StartRecovery(AppState& state);
// After each turn of the loop: a changed form is copied shortly after; an
// unchanged one has no copy.
void KeepRecovery(AppState& state);
// At a clean end: this window's copy is removed.
void EndRecovery();

}  // namespace routelark::ui
