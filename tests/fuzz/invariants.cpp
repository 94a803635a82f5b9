// SPDX-License-Identifier: Apache-2.0
#include "tests/fuzz/invariants.h"

#include <QByteArray>
#include <QXmlStreamReader>

#include <vector>

#include "dialplan/plans/parameter_list.h"
#include "dialplan/plans/xml_plan.h"
#include "generate/run.h"
#include "model/config_file.h"
#include "model/defaults.h"
#include "model/start_state.h"

namespace routelark::fuzz {
namespace {

// Feeds arbitrary bytes to the readers, the writers and the generator and tests rules that must
// hold for whatever comes in. Each of the three public checks returns an empty string when its
// rules hold, or a text naming the first one broken. CheckXmlPlan and CheckConfigFileRoundTrip
// write what they read and read it again; CheckGeneration makes both output formats from one
// configuration and compares them. The helpers examine the bytes alone and keep no state between
// calls.
bool IsPrintableAscii(std::string_view text) {
  for (unsigned char c : text) {
    if (c < 0x20 || c > 0x7e) return false;
  }
  return true;
}

// Decides whether a full XML parser may judge the output: control characters or bytes that are not
// UTF-8 would make it refuse a document whose markup is sound.
bool AllStringsPrintableAscii(const Configuration& c) {
  for (const PortSettings& port : c.ports) {
    for (const std::string& s : port.strings) {
      if (!IsPrintableAscii(s)) return false;
    }
  }
  for (const TrunkSettings& trunk : c.trunks) {
    for (const std::string& s : trunk.strings) {
      if (!IsPrintableAscii(s)) return false;
    }
  }
  const SingleStageDialing& ssd = c.singleStage;
  return IsPrintableAscii(ssd.Trunk) && IsPrintableAscii(ssd.From) && IsPrintableAscii(ssd.To);
}

// Markup may appear only as the writer's own tags; a value's "&" must start
// one of the five entities. This holds whatever bytes the values carry.
std::string CheckXmlMarkup(std::string_view xml) {
  // The semicolon is part of each entry, so a cut-off &amp fails, and so does a numeric reference.
  static constexpr std::string_view kEntities[] = {"&amp;", "&lt;", "&gt;", "&apos;", "&quot;"};
  std::size_t depth = 0;
  std::size_t lineStart = 0;
  while (lineStart < xml.size()) {
    const std::size_t end = xml.find('\n', lineStart);
    // Each line must end in LF, the last one too.
    if (end == std::string_view::npos) return "XML does not end in LF";
    std::string_view line = xml.substr(lineStart, end - lineStart);
    lineStart = end + 1;
    if (line.find('\r') != std::string_view::npos) return "CR in the XML";
    const std::size_t indent = line.find_first_not_of(' ');
    // A line of blanks only becomes empty here and is then refused as unexpected.
    line.remove_prefix(indent == std::string_view::npos ? line.size() : indent);
    if (line.starts_with("<?xml") || line.starts_with("<!--")) continue;
    if (line == "<ParameterList>" || line == "<O>" || line == "<P>") {
      ++depth;
      continue;
    }
    if (line == "</ParameterList>" || line == "</O>" || line == "</P>") {
      // Tested before the decrement, because depth is unsigned and would wrap round.
      if (depth == 0) return "closing tag without an opening one";
      --depth;
      continue;
    }
    const bool name = line.starts_with("<N>") && line.ends_with("</N>");
    const bool value = line.starts_with("<V>") && line.ends_with("</V>");
    if (!name && !value) return "unexpected XML line: " + std::string(line);
    // Takes off 3 characters in front and 4 behind. The tags cannot overlap, so a matching line
    // has at least 7 and the length cannot wrap; <N>ab</N> has 9 and leaves 2.
    const std::string_view content = line.substr(3, line.size() - 7);
    if (content.find_first_of("<>") != std::string_view::npos)
      return "raw markup in " + std::string(line);
    // Goes on one character after each hit, so every & in the value is tested, not just the first.
    for (std::size_t at = content.find('&'); at != std::string_view::npos;
         at = content.find('&', at + 1)) {
      bool known = false;
      for (std::string_view entity : kEntities)
        known = known || content.substr(at).starts_with(entity);
      if (!known) return "bare & in " + std::string(line);
    }
  }
  return depth == 0 ? "" : "unclosed XML element";
}

// An error also makes atEnd true, so the loop ends for bad XML too and hasError tells the two
// endings apart.
std::string CheckXmlParses(const std::string& xml) {
  QXmlStreamReader reader(QByteArray(xml.data(), qsizetype(xml.size())));
  while (!reader.atEnd()) reader.readNext();
  return reader.hasError() ? "XML does not parse: " + reader.errorString().toStdString() : "";
}

std::string CheckCrLfLines(std::string_view text) {
  // An empty listing counts as a fault, as it has no line end.
  if (text.empty() || !text.ends_with("\r\n")) return "text listing does not end in CR LF";
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The bounds are asked first, so a CR as the last byte is reported without reading past the
    // text.
    if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))
      return "lone CR in the listing";
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) return "lone LF in the listing";
  }
  return "";
}

// A text as XML character data: markup and CR (which XML would read as LF)
// as references, every other byte as it is.
std::string XmlText(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '\r':
        out += "&#13;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// Writes no blanks between elements and keeps the order, so that the second reading can be
// compared index by index.
std::string WrittenAgain(const dialplan::ParameterList& list) {
  std::string xml = "<ParameterList>";
  for (const dialplan::XmlObject& object : list.objects) {
    xml += "<O><N>" + XmlText(object.name) + "</N>";
    for (const dialplan::XmlParameter& p : object.parameters)
      xml += "<P><N>" + XmlText(p.name) + "</N><V>" + XmlText(p.value) + "</V></P>";
    xml += "</O>";
  }
  return xml + "</ParameterList>";
}

}  // namespace

std::string CheckXmlPlan(std::string_view bytes) {
  const dialplan::ParameterList list = dialplan::ReadParameterList(bytes);
  if (list.error) {
    // A position equal to the size is valid: the fault may be that the bytes end too soon.
    if (list.error->position > bytes.size()) return "error past the end of the bytes";
    if (list.error->reason.empty()) return "error without a reason";
    // A failed reading must give no objects, so a caller cannot take part of a plan for the whole.
    if (!list.objects.empty()) return "objects kept despite the error";
  } else {
    const dialplan::ParameterList again = dialplan::ReadParameterList(WrittenAgain(list));
    if (again.error) return "written again, the objects do not read: " + again.error->reason;
    // The counts must agree before the loop uses one index for both lists; the parameter counts
    // are compared first for the same reason.
    if (again.objects.size() != list.objects.size()) return "written again, objects differ";
    for (std::size_t i = 0; i < list.objects.size(); ++i) {
      const dialplan::XmlObject& a = list.objects[i];
      const dialplan::XmlObject& b = again.objects[i];
      if (a.name != b.name || a.parameters.size() != b.parameters.size())
        return "written again, object " + std::to_string(i) + " differs";
      for (std::size_t k = 0; k < a.parameters.size(); ++k) {
        if (a.parameters[k].name != b.parameters[k].name ||
            a.parameters[k].value != b.parameters[k].value)
          return "written again, a parameter of object " + std::to_string(i) + " differs";
      }
    }
  }
  const dialplan::XmlPlan plan = dialplan::DialPlanFromXml(bytes);
  // Compares only whether there is an error, not its text or place.
  if (plan.error.has_value() != list.error.has_value())
    return "the plan and the parameter list disagree about the error";
  return "";
}

// The two readings start from different models on purpose of the test: a setting that the written
// file left out would keep the defaults of OBi100 and could show up as a difference from the
// first.
std::string CheckConfigFileRoundTrip(std::string_view bytes) {
  Configuration first = DefaultConfiguration(Model::OBi110);
  ReadConfigurationFile(bytes, first);
  const std::string written = WriteConfigurationFile(first);
  Configuration second = DefaultConfiguration(Model::OBi100);
  ReadConfigurationFile(written, second);
  if (!(second == first)) return "write-read round trip changed the configuration";
  // Writing what was read back must give the same bytes, so a second save changes nothing.
  if (WriteConfigurationFile(second) != written) return "second write differs";
  std::size_t lines = 0;
  for (std::size_t at = written.find("\r\n"); at != std::string::npos;
       at = written.find("\r\n", at + 2))
    ++lines;
  // The count is the same for every input, so a value that brought its own CR LF into the file
  // would be noticed.
  return lines == 393 ? "" : "written file has " + std::to_string(lines) + " lines";
}

std::string CheckGeneration(std::string_view bytes) {
  const Configuration config = ConfigurationAtStart(bytes);
  // A fixed time, shared by both outputs, makes the result depend on the input bytes alone.
  const Timestamp when{2013, 8, 5, 14, 5, 9, 1};
  const GeneratedOutput xml = GenerateOutputBytes(config, "XML", when);
  const GeneratedOutput text = GenerateOutputBytes(config, "Text", when);
  // Runs for any bytes, unlike the parser below, which is asked only when every string is
  // printable ASCII.
  if (std::string problem = CheckXmlMarkup(xml.bytes); !problem.empty()) return problem;
  if (AllStringsPrintableAscii(config)) {
    if (std::string problem = CheckXmlParses(xml.bytes); !problem.empty()) return problem;
  }
  if (std::string problem = CheckCrLfLines(text.bytes); !problem.empty()) return problem;
  if (xml.warnings != text.warnings) return "the two outputs disagree on the warnings";
  std::string listed;
  for (std::string_view warning : text.warnings) {
    // A line break inside a warning would make one warning look like two in the listing.
    if (warning.empty() || warning.find_first_of("\r\n") != std::string::npos) {
      return "warning is not one complete line: " + std::string(warning);
    }
    listed.append(warning).append("\r\n");
  }
  // For warnings a and b the listing must end with a blank line, the heading, then a and b on a
  // line each. Without warnings nothing is asked of the ending here.
  if (!text.warnings.empty() && !text.bytes.ends_with("\r\n\r\nWarnings:\r\n" + listed)) {
    return "the listing does not end with its warnings";
  }
  return "";
}

}  // namespace routelark::fuzz
