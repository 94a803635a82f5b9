// Placeholder until the phone-port panel lands.
#include "ui/port_panel.h"

namespace routelark::ui {
void BuildPortPanel(AppState&) {}
bool HandlePortPanelEvent(AppState&, const Event&) { return false; }
bool IsValidPhoneNumber(std::string_view) { return false; }
}  // namespace routelark::ui
