// SPDX-License-Identifier: Apache-2.0
#include "generate/text_writer.h"

#include <array>

#include "generate/output_objects.h"
#include "generate/output_sink.h"

namespace routelark {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

// Holds only a reference to the sink, so it must not outlive it. Gaps between objects are left to
// the caller.
struct Listing {
  OutputSink& sink;

  // One line made of the parts.
  template <typename... Parts>
  void Line(const Parts&... parts) {
    sink.Add(parts..., kLineEnd);
  }
  void Blank(int count = 1) {
    for (int i = 0; i < count; ++i) sink.Add(kLineEnd);
  }
  // Lines "path name: value", separated by one blank line each.
  void Values(const NameParts& path, NamedValues values) {
    // The blank line goes before each value except the first, so an object never ends in one and
    // the next object chooses its own gap.
    bool first = true;
    for (const auto& [name, value] : values) {
      if (!first) Blank();
      first = false;
      Line(path.head, path.number, path.tail, name, ": ", value);
    }
  }
};

// Writes the device line, then each listed object in list order, and the warnings last. The kind
// of object decides only its spacing and line form.
void Text(OutputSink& sink, const Configuration& config, const GenerationWorkspace& ws) {
  Listing listing{sink};
  listing.Line("Device: ", DeviceNames[config.DeviceModel]);
  for (const OutputObjectEntry& object : OutputObjectList(config, ws)) {
    const NameParts path = object.ListingPath();
    switch (object.row->object) {
      case OutputObject::ServiceLine:  // right under its profile
        listing.Blank();
        listing.Values(path, object.Values());
        break;
      case OutputObject::SpeedDials:
        // Together with the blank line ahead of each entry, this sets the first speed dial two
        // lines off, like most other objects.
        listing.Blank();
        for (const std::string& entry : ws.SpeedDials) {
          // An entry "3=5551234" has slot "3" and number "5551234", so its line ends in "3:
          // PP(ob5551234)".
          const SlotEntry slot = SplitSlotEntry(entry);
          listing.Blank();
          listing.Line(path.head, slot.slot, ": PP(ob", slot.number, ")");
        }
        break;
      case OutputObject::UserMap:
        // The path stands alone as a heading here, with the bare names below it and no blank lines
        // between them.
        listing.Blank(2);
        listing.Line(path.head, path.number, path.tail);
        for (const auto& [name, value] : object.Values()) listing.Line(name, ": ", value);
        break;
      default:
        listing.Blank(2);
        listing.Values(path, object.Values());
        break;
    }
  }
  if (!ws.Warnings.empty()) {
    listing.Blank(2);
    listing.Line("Warnings:");
    for (std::string_view warning : ws.Warnings) listing.Line(warning);
  }
}

}  // namespace

std::string WriteTextListing(const Configuration& config, const GenerationWorkspace& ws) {
  return WriteMeasured([&](OutputSink& sink) { Text(sink, config, ws); });
}

}  // namespace routelark
