#include "ui/tools/meaning_colours.h"

#include <array>

#include "ui/a11y/contrast.h"

namespace routelark::ui {
namespace {

constexpr double kTextContrast = 4.5;

struct MeaningLook {
  Meaning meaning;
  QRgb hue;
  QPalette::ColorRole background;  // what the text is drawn on
};
constexpr std::array<MeaningLook, 5> kLooks = {{
    {Meaning::Reached, 0x156b2d, QPalette::Window},     // green, in an outcome label
    {Meaning::NotReached, 0xb91c1c, QPalette::Window},  // red
    {Meaning::Warning, 0xb45309, QPalette::Base},       // amber, in the listing
    {Meaning::Finding, 0xb91c1c, QPalette::Base},       // red, in the findings list
    {Meaning::Advice, 0x1d4ed8, QPalette::Base},        // blue, in the rule findings list
}};
static_assert([] {
  for (std::size_t k = 0; k < kLooks.size(); ++k) {
    if (kLooks[k].meaning != Meaning(k)) return false;
  }
  return true;
}());

}  // namespace

QColor MeaningColour(Meaning meaning, const QPalette& palette) {
  const MeaningLook& look = kLooks[std::size_t(meaning)];
  return ReadableOn(QColor(look.hue), {palette.color(look.background)}, kTextContrast);
}

}  // namespace routelark::ui
