// SPDX-License-Identifier: Apache-2.0
// A rebuild changes the controls it keeps in place, yet the window must show
// exactly what a build from nothing shows for the same form state. A seeded
// series of user actions is played twice: once as the window runs, once with
// the form thrown away and built anew after every action. After each action
// both runs must show the same controls in the same state, in the same tab
// order, with the focus on the same control, and the same pixels on screen.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <algorithm>
#include <random>
#include <sstream>

#include "tests/ui/form/panel_fixture.h"
#include "ui/form/main_window.h"
#include "ui/toolkit/toolkit_focus.h"

namespace routelark::ui::testing {
namespace {

constexpr int kActions = 300;
constexpr unsigned kSeed = 20261225;

// How a widget is named in a view: by its control's name, else by the
// named control it belongs to (the tab row of a panel).
std::string NameIn(const QWidget* widget) {
  for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
    if (HandleOf(w) != 0 && !w->objectName().isEmpty()) {
      const std::string name = w->objectName().toStdString();
      return w == widget ? name : name + "/" + widget->metaObject()->className();
    }
  }
  return widget->metaObject()->className();
}

// One shown control, as a line of text.
std::string Describe(QWidget* window, QWidget* widget) {
  std::ostringstream line;
  const QRect at(widget->mapTo(window, QPoint(0, 0)), widget->size());
  line << widget->metaObject()->className() << " " << NameIn(widget) << " @" << at.x() << ","
       << at.y() << " " << at.width() << "x" << at.height() << " enabled=" << widget->isEnabled()
       << " name=\"" << widget->accessibleName().toStdString() << "\" description=\""
       << widget->accessibleDescription().toStdString() << "\" tip=\""
       << widget->toolTip().toStdString() << "\"";
  if (auto* box = qobject_cast<QCheckBox*>(widget)) {
    line << " text=\"" << box->text().toStdString() << "\" tick=" << box->isChecked();
  } else if (auto* label = qobject_cast<QLabel*>(widget)) {
    line << " text=\"" << label->text().toStdString() << "\" align=" << int(label->alignment());
  } else if (auto* field = qobject_cast<QLineEdit*>(widget)) {
    line << " text=\"" << GetText(HandleOf(field)) << "\"";
  } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
    line << " items=";
    for (int k = 0; k < combo->count(); ++k)
      line << (k ? "|" : "") << combo->itemText(k).toStdString();
    line << " chosen=" << combo->currentIndex();
  } else if (auto* tabs = qobject_cast<QTabWidget*>(widget)) {
    line << " tabs=";
    for (int k = 0; k < tabs->count(); ++k)
      line << (k ? "|" : "") << tabs->tabText(k).toStdString();
    line << " chosen=" << tabs->currentIndex();
  }
  return line.str();
}

struct View {
  std::vector<std::string> controls;  // sorted
  std::vector<std::string> tabOrder;  // the controls Tab walks, in order
  std::string focus;
  std::size_t pixels = 0;  // a hash of the screen's image of the window
  std::string config;

  bool operator==(const View&) const = default;
};

// What differs between two views, as lines: "-" the first only, "+" the
// second only.
std::string Difference(const View& kept, const View& anew) {
  std::ostringstream out;
  std::vector<std::string> gone, come;
  std::set_difference(kept.controls.begin(), kept.controls.end(), anew.controls.begin(),
                      anew.controls.end(), std::back_inserter(gone));
  std::set_difference(anew.controls.begin(), anew.controls.end(), kept.controls.begin(),
                      kept.controls.end(), std::back_inserter(come));
  for (const std::string& line : gone) out << "- " << line << "\n";
  for (const std::string& line : come) out << "+ " << line << "\n";
  const auto names = [](const std::vector<std::string>& list) {
    std::string all;
    for (const std::string& name : list) all += " " + name;
    return all;
  };
  if (kept.tabOrder != anew.tabOrder)
    out << "- tab order:" << names(kept.tabOrder) << "\n+ tab order:" << names(anew.tabOrder)
        << "\n";
  if (kept.focus != anew.focus)
    out << "- focus " << kept.focus << "\n+ focus " << anew.focus << "\n";
  if (kept.pixels != anew.pixels) out << "the pixels differ\n";
  return out.str();
}

// The actions up to the k-th and where each left the focus.
std::string History(const std::vector<std::string>& actions, const std::vector<View>& views,
                    std::size_t k) {
  std::string lines;
  for (std::size_t j = k > 5 ? k - 5 : 0; j < k; ++j)
    lines += std::to_string(j) + ": " + actions[j] + ", focus " + views[j].focus + "\n";
  return lines;
}

class RebuildInPlaceTest : public PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    // Every question (discard the changes?) is answered yes.
    SetDialogResponder([](const DialogRequest&) { return DialogResponse{Answer::Yes, {}}; });
  }

  // Lets the window paint everything it has to, with the mouse pointer
  // parked where no control is.
  void Settle() {
    QWidget* window = MainWindowWidget();
    QTest::mouseMove(window, QPoint(2, window->height() - 2));
    for (int k = 0; k < 3; ++k) {
      QCoreApplication::sendPostedEvents();
      QCoreApplication::processEvents();
    }
  }

  View Look() {
    Settle();
    QWidget* window = MainWindowWidget();
    View view;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
      if (HandleOf(widget) != 0 && widget->isVisible())
        view.controls.push_back(Describe(window, widget));
    }
    std::sort(view.controls.begin(), view.controls.end());
    QWidget* start = window;
    for (QWidget* w = start->nextInFocusChain(); w != start; w = w->nextInFocusChain()) {
      if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) &&
          window->isAncestorOf(w)) {
        view.tabOrder.push_back(NameIn(w));
      }
    }
    if (QWidget* focused = window->focusWidget()) view.focus = NameIn(focused);
    const QImage image = window->screen()->grabWindow(window->winId()).toImage();
    view.pixels = std::hash<std::string_view>()(std::string_view(
        reinterpret_cast<const char*>(image.constBits()), std::size_t(image.sizeInBytes())));
    view.config = WriteConfigurationFile(state.config) + " port " +
                  std::to_string(state.pages.SelectedPortPage) + " trunk " +
                  std::to_string(state.pages.SelectedTrunkPage);
    return view;
  }

  // Throws the form's panels away and builds them from nothing, the focus
  // going back to the control of the same name.
  void BuildAnew() {
    QWidget* window = MainWindowWidget();
    const std::string focused = NameOf(FocusedControl());
    const bool byKeyboard = window->testAttribute(Qt::WA_KeyboardFocusChange);
    Free(state.portContainer);
    Free(state.trunkContainer);
    Free(state.singleStage.trunkChoice);
    RebuildView(state);
    // Whatever Qt gave the focus to on the way, it goes back by name.
    if (QWidget* widget = WidgetOf(ControlNamed(focused))) {
      widget->setFocus(byKeyboard ? Qt::TabFocusReason : Qt::OtherFocusReason);
    } else if (QWidget* had = window->focusWidget()) {
      had->clearFocus();
    }
    Process();
  }

  // The shown, enabled controls of a kind, by name, in a stable order.
  template <typename T>
  std::vector<Handle> Shown() const {
    std::vector<std::pair<std::string, Handle>> named;
    for (T* widget : MainWindowWidget()->findChildren<T*>()) {
      const Handle handle = HandleOf(widget);
      if (handle != 0 && widget->isVisible() && widget->isEnabled())
        named.emplace_back(widget->objectName().toStdString(), handle);
    }
    std::sort(named.begin(), named.end());
    std::vector<Handle> handles;
    for (const auto& [name, handle] : named) handles.push_back(handle);
    return handles;
  }

  // One action picked by the generator; what it did, for the failure text.
  std::string Act(std::mt19937& random) {
    const auto pick = [&random](const std::vector<Handle>& among) {
      return among.empty()
                 ? Handle(0)
                 : among[std::uniform_int_distribution<std::size_t>(0, among.size() - 1)(random)];
    };
    const int kind = std::uniform_int_distribution<int>(0, 99)(random);
    if (kind < 40) {
      const Handle box = pick(Shown<QCheckBox>());
      if (box == 0) return "nothing to click";
      if (kind < 30) {
        Click(box);
        return "click " + NameOf(box);
      }
      PressSpace(box);
      return "space on " + NameOf(box);
    }
    if (kind < 65) {
      std::vector<Handle> combos = Shown<QComboBox>();
      // The device box changes the model now and then, not at every turn.
      if (kind >= 62) combos = {state.deviceChoice};
      std::erase_if(combos, [&](Handle c) { return c == state.deviceChoice && kind < 62; });
      const Handle combo = pick(combos);
      if (combo == 0 || ItemCount(combo) == 0) return "nothing to pick";
      const int item = std::uniform_int_distribution<int>(0, ItemCount(combo) - 1)(random);
      Pick(combo, item);
      return "pick " + std::to_string(item) + " in " + NameOf(combo);
    }
    if (kind < 80) {
      const Handle panel = kind < 72 ? state.portPanel : state.trunkPanel;
      if (ItemCount(panel) == 0) return "no tab";
      const int tab = std::uniform_int_distribution<int>(0, ItemCount(panel) - 1)(random);
      SwitchTab(panel, tab);
      return "tab " + std::to_string(tab) + " of " + NameOf(panel);
    }
    const Handle field = pick(Shown<QLineEdit>());
    if (field == 0) return "nothing to type in";
    if (kind < 95) {
      static constexpr const char* kTexts[] = {"415", "5550100", "1", "<99>xx.|911", ""};
      const std::string text = kTexts[std::uniform_int_distribution<int>(0, 4)(random)];
      Type(field, text);
      return "type \"" + text + "\" into " + NameOf(field);
    }
    Leave(field);
    return "leave " + NameOf(field);
  }

  // The views after each action of the series, built anew after each or not.
  std::vector<View> Play(bool anew, std::vector<std::string>& actions) {
    Configuration config = DefaultConfiguration(Model::OBi202);
    for (int t = 0; t < kTrunkCount; ++t) config.portFlag(0, t) = ModelHasTrunk(Model::OBi202, t);
    StartWith(config);
    std::mt19937 random(kSeed);
    std::vector<View> views;
    for (int k = 0; k < kActions; ++k) {
      actions.push_back(Act(random));
      if (anew) BuildAnew();
      views.push_back(Look());
    }
    Stop();
    return views;
  }
};

TEST_F(RebuildInPlaceTest, EveryActionShowsWhatABuildFromNothingShows) {
  std::vector<std::string> keptActions, anewActions;
  const std::vector<View> anew = Play(true, anewActions);
  const std::vector<View> kept = Play(false, keptActions);
  ASSERT_EQ(kept.size(), anew.size());
  for (std::size_t k = 0; k < kept.size(); ++k) {
    ASSERT_EQ(keptActions[k], anewActions[k]) << "the runs went apart at action " << k;
    ASSERT_EQ(kept[k].config, anew[k].config) << "after action " << k << ": " << keptActions[k];
    ASSERT_TRUE(kept[k] == anew[k])
        << "after action " << k << ": " << keptActions[k] << " (- kept in place, + built anew)\n"
        << Difference(kept[k], anew[k]) << "kept:\n"
        << History(keptActions, kept, k) << "anew:\n"
        << History(anewActions, anew, k);
  }
  // The series reaches what it is meant to test.
  const auto count = [&](std::string_view what) {
    return std::count_if(keptActions.begin(), keptActions.end(),
                         [&](const std::string& a) { return a.starts_with(what); });
  };
  EXPECT_GT(count("click PH1.SP"), 5);
  EXPECT_GT(count("pick"), 20);
  EXPECT_GT(count("tab"), 20);
  EXPECT_GT(count("type"), 20);
}

}  // namespace
}  // namespace routelark::ui::testing
