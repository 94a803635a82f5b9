// Placeholder until the trunk panel lands.
#include "ui/trunk_panel.h"

namespace routelark::ui {
void BuildTrunkPanel(AppState&) {}
void CreateSingleStageControls(AppState&) {}
void BuildSingleStageTrunkChoice(AppState&) {}
void RefreshSingleStageDialing(AppState&) {}
bool HandleTrunkPanelEvent(AppState&, const Event&) { return false; }
void SelectChoiceByText(Handle, std::string_view) {}
}  // namespace routelark::ui
