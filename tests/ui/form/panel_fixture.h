// SPDX-License-Identifier: Apache-2.0
// A window fixture for the panel tests: start from a given configuration as
// an import would, then find controls by name and read what they show.
#pragma once

#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <QWidget>
#include <string>
#include <string_view>
#include <vector>

#include "model/config_file.h"
#include "model/defaults.h"
#include "tests/ui/ui_fixture.h"

namespace routelark::ui::testing {

class PanelTest : public UiTest {
 protected:
  // Starts the program with the configuration in a file on its command line.
  void StartWith(const Configuration& config) {
    const std::string path = PathIn("start.cfg");
    WriteFile(path, WriteConfigurationFile(config));
    Start({path});
    Process();
  }
  void StartWithDefaults(int model) { StartWith(DefaultConfiguration(model)); }

  Handle Named(std::string_view name) const { return FindByName(name); }
  bool Exists(std::string_view name) const { return Named(name) != 0; }
  bool Enabled(std::string_view name) const { return IsEnabled(Named(name)); }
  bool Ticked(std::string_view name) const { return GetState(Named(name)) == 1; }
  std::string Shown(std::string_view name) const { return GetText(Named(name)); }
  int Selected(std::string_view name) const { return GetState(Named(name)); }
  bool Focused(std::string_view name) const {
    QWidget* widget = WidgetOf(Named(name));
    return widget != nullptr && widget->hasFocus();
  }

  // The items of a combo box or the tabs of a panel, separated by spaces.
  std::string Items(Handle control) const {
    std::string items;
    for (int k = 0; k < ItemCount(control); ++k) items += (k ? " " : "") + ItemText(control, k);
    return items;
  }
  std::string Items(std::string_view name) const { return Items(Named(name)); }

  // Only the selected page of a panel has its controls. This selects the
  // page that holds the named control, by a click on its tab as a user
  // would: "PH2.PrimaryLine" lies on the PH2 page, "SP2.UserRules" on the
  // SP2 page. Selecting a phone port's page rebuilds the trunk panel.
  void ShowPageOf(std::string_view name) {
    const std::string_view page = name.substr(0, name.find('.'));
    for (Handle panel : {state.portPanel, state.trunkPanel}) {
      for (int k = 0; k < ItemCount(panel); ++k) {
        if (ItemText(panel, k) != page) continue;
        if (GetState(panel) != k) SwitchTab(panel, k);
        return;
      }
    }
    ADD_FAILURE() << "no page " << page << " for " << name;
  }

  void ClickOn(std::string_view name) { Click(Named(name)); }
  void PickOn(std::string_view name, std::string_view text) { PickText(Named(name), text); }
  void LeaveField(std::string_view name) { Leave(Named(name)); }
  // Types the way a user does: one key at a time, each handled by the loop
  // before the next, clicking back into the field first.
  void TypeKeys(std::string_view name, std::string_view text) {
    for (char c : text) Type(Named(name), std::string_view(&c, 1), false);
  }
  // A key on the control, which must take the focus first.
  void Key(std::string_view name, Qt::Key key) {
    QWidget* widget = WidgetOf(Named(name));
    ASSERT_NE(widget, nullptr) << name;
    widget->setFocus(Qt::TabFocusReason);
    QTest::keyClick(widget, key);
    Process();
  }
};

// The name of the form control that holds the focus: the focused widget's
// own, or its tab panel's for a tab row.
inline std::string FocusedName() {
  for (QWidget* widget = QApplication::focusWidget(); widget; widget = widget->parentWidget()) {
    if (HandleOf(widget) != 0) return widget->objectName().toStdString();
  }
  return "(none)";
}

}  // namespace routelark::ui::testing
