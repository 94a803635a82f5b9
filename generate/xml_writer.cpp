#include "generate/xml_writer.h"

#include "generate/trunk_outputs.h"
#include "generate/user_digit_maps.h"

namespace routelark {

namespace {

void XmlObject(std::string& out, std::string_view name, const NamedValues& parameters) {
  XmlObjectStart(out, name);
  for (const auto& parameter : parameters) XmlParameter(out, parameter.name, parameter.value);
  XmlObjectEnd(out);
}

void WriteTrunkObjects(std::string& out, int trunk, const TrunkPlan& plan) {
  if (!plan.ServProvProfile.empty()) {
    const std::string n = std::to_string(trunk + 1);
    XmlObject(out, Concat("VoiceService.1.VoiceProfile.", n, "."), {{"DigitMap", plan.DigitMap}});
    XmlObject(out, Concat("VoiceService.1.VoiceProfile.1.Line.", n, "."),
              {{"X_ServProvProfile", plan.ServProvProfile},
               {"X_InboundCallRoute", plan.InboundCallRoute}});
    return;
  }
  if (trunk <= Trunk::SP4) return;
  const TrunkOutput output = OtherTrunkOutput(trunk, plan);
  XmlObject(out, output.xmlObject, output.values);
}

void WriteSpeedDials(std::string& out, const GenerationWorkspace& ws) {
  if (ws.SpeedDials.empty()) return;
  XmlObjectStart(out, "SpeedDial.");
  for (const std::string& entry : ws.SpeedDials) {
    const SlotEntry slot = SplitSlotEntry(entry);
    // The slot comes from the user's To list, so it is escaped as well.
    XmlParameter(out, XmlEscape(slot.slot), Concat("PP(", slot.number, ")"));
  }
  XmlObjectEnd(out);
}

// Appends the text to `out` with the markup characters as entities.
void AppendEscaped(std::string& out, std::string_view text) {
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '\'': out += "&apos;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
}

}  // namespace

std::string XmlEscape(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  AppendEscaped(escaped, text);
  return escaped;
}

void XmlLine(std::string& out, std::string_view text) {
  out += text;
  out += '\n';
}

void XmlObjectStart(std::string& out, std::string_view name) {
  XmlLine(out, "  <O>");
  XmlLine(out, Concat("    <N>", name, "</N>"));
}

void XmlParameter(std::string& out, std::string_view name, std::string_view value) {
  XmlLine(out, "    <P>");
  XmlLine(out, Concat("      <N>", name, "</N>"));
  out += "      <V>";
  AppendEscaped(out, value);
  out += "</V>\n";
  XmlLine(out, "    </P>");
}

void XmlObjectEnd(std::string& out) { XmlLine(out, "  </O>"); }

std::string WriteXml(const Configuration& config, const GenerationWorkspace& ws,
                     const Timestamp& when) {
  std::string out;
  XmlLine(out, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
  XmlLine(out, Concat("<!-- OBi Configuration File (", StampText(when), ") -->"));
  XmlLine(out, "<ParameterList>");
  for (int port = 0; port < PortCountOf(config.DeviceModel); ++port) {
    const PortPlan& plan = ws.PortPlans[port];
    XmlObject(out, Concat("VoiceService.1.X_FXS.", std::to_string(port + 1), "."),
              {{"DigitMap", plan.DigitMap},
               {"OutboundCallRoute", plan.OutboundCallRoute},
               {"PrimaryLine", plan.PrimaryLine}});
  }
  for (int trunk = 0; trunk < kTrunkCount; ++trunk) {
    if (ws.TrunkPlans[trunk].Used == 1) WriteTrunkObjects(out, trunk, ws.TrunkPlans[trunk]);
  }
  XmlObject(out, "VoiceService.1.X_AA.1.",
            {{"DigitMap", ws.AutoAttendantDigitMap},
             {"OutboundCallRoute", ws.AutoAttendantOutboundCallRoute}});
  if (!ws.P2PInboundCallRoute.empty()) {
    XmlObject(out, "VoiceService.1.X_P2P.1.", {{"InboundCallRoute", ws.P2PInboundCallRoute}});
  }
  WriteSpeedDials(out, ws);
  for (const auto& map : UserDigitMapSlots(ws)) {
    XmlObject(out, Concat("UserDigitMap.", std::to_string(map.slot), "."),
              {{"Label", map.label}, {"DigitMap", map.map}});
  }
  XmlLine(out, "</ParameterList>");
  return out;
}

}  // namespace routelark
