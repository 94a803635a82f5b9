// SPDX-License-Identifier: Apache-2.0
#include "generate/xml_writer.h"

#include "generate/output_objects.h"
#include "generate/output_sink.h"

namespace routelark {

namespace {

// The name pieces are written unescaped, so they must hold no markup characters. Each object
// opened here has to be closed by ObjectEnd.
template <typename... NameParts>
void ObjectStart(OutputSink& sink, const NameParts&... name) {
  sink.Add("  <O>\n    <N>", name..., "</N>\n");
}

// The name is written as given; the value is escaped.
void Parameter(OutputSink& sink, std::string_view name, std::string_view value) {
  sink.Add("    <P>\n      <N>", name, "</N>\n      <V>");
  sink.AddEscaped(value);
  sink.Add("</V>\n    </P>\n");
}

void ObjectEnd(OutputSink& sink) { sink.Add("  </O>\n"); }

// Writes its entries from the workspace instead of through Parameter, since the value wraps the
// escaped number in a fixed "PP(...)".
void SpeedDials(OutputSink& sink, const GenerationWorkspace& ws) {
  ObjectStart(sink, RowOf(OutputObject::SpeedDials).xmlName);
  for (const std::string& entry : ws.SpeedDials) {
    const SlotEntry slot = SplitSlotEntry(entry);
    // The slot comes from the user's To list, so it is escaped as well.
    sink.Add("    <P>\n      <N>");
    sink.AddEscaped(slot.slot);
    sink.Add("</N>\n      <V>PP(");
    sink.AddEscaped(slot.number);
    sink.Add(")</V>\n    </P>\n");
  }
  ObjectEnd(sink);
}

// Writes the header, one element per listed object in list order, and the closing tag. The stamp
// goes into the comment as given; the digits, punctuation and weekday that StampText produces need
// no escaping.
void Xml(OutputSink& sink, const Configuration& config, const GenerationWorkspace& ws,
         std::string_view stamp) {
  sink.Add("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- OBi Configuration File (", stamp,
           ") -->\n<ParameterList>\n");
  for (const OutputObjectEntry& object : OutputObjectList(config, ws)) {
    // Speed dials have a writer of their own, and the continue keeps them from being written a
    // second time as an ordinary object.
    if (object.row->object == OutputObject::SpeedDials) {
      SpeedDials(sink, ws);
      continue;
    }
    const NameParts name = object.XmlName();
    ObjectStart(sink, name.head, name.number, name.tail);
    for (const NamedValue& parameter : object.Values())
      Parameter(sink, parameter.name, parameter.value);
    ObjectEnd(sink);
  }
  sink.Add("</ParameterList>\n");
}

}  // namespace

// Uses the same sink escaping as the parameter values, so both give the same text.
std::string XmlEscape(std::string_view text) {
  return WriteMeasured([text](OutputSink& sink) { sink.AddEscaped(text); });
}

// Appends the text unescaped with a line feed, so a caller must escape user text beforehand, for
// example with XmlEscape.
void XmlLine(std::string& out, std::string_view text) {
  out += WriteMeasured([text](OutputSink& sink) { sink.Add(text, "\n"); });
}

// This and the two functions below append to the caller's string with the same helpers that
// WriteXml uses, so the layout matches. Call them in the order start, parameters, end; nothing
// here checks it.
void XmlObjectStart(std::string& out, std::string_view name) {
  out += WriteMeasured([name](OutputSink& sink) { ObjectStart(sink, name); });
}

// Escapes the value itself, so passing text that went through XmlEscape would escape it twice.
void XmlParameter(std::string& out, std::string_view name, std::string_view value) {
  out += WriteMeasured([name, value](OutputSink& sink) { Parameter(sink, name, value); });
}

void XmlObjectEnd(std::string& out) {
  out += WriteMeasured([](OutputSink& sink) { ObjectEnd(sink); });
}

std::string WriteXml(const Configuration& config, const GenerationWorkspace& ws,
                     const Timestamp& when) {
  // Kept in a local because the lambda and Xml only refer to it while writing.
  const std::string stamp = StampText(when);
  return WriteMeasured([&](OutputSink& sink) { Xml(sink, config, ws, stamp); });
}

}  // namespace routelark
