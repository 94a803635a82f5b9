// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <QXmlStreamReader>
#include <map>

#include "generate/run.h"
#include "tests/generate/test_support.h"

namespace routelark {
namespace {

// Fills configurations with XML markup characters, runs the generator and the XML writer on them,
// and reads the result back with Qt's stream reader. Parsing yields a map from object and
// parameter names to unescaped values, which are compared with the plans in the workspace that was
// written. Text that is not escaped correctly shows up as a reader error or as a value that
// differs.
constexpr std::string_view kNasty = "<&'\">&lt;x";      // every character that needs escaping
constexpr std::string_view kNastyNine = "<&'\"><&'\"";  // nine of them: a valid OBiTALK number

// Every flag on and every string field full of markup characters.
Configuration NastyConfiguration(int model, std::string_view singleStageTrunk) {
  Configuration c;
  c.DeviceModel = model;
  for (auto& port : c.ports) {
    port.flags.fill(1);
    port.strings.fill(std::string(kNasty));
  }
  for (auto& trunk : c.trunks) {
    trunk.flags.fill(1);
    trunk.strings.fill(Concat(kNasty, "|", kNasty));
  }
  c.ports[0].strings[PortString::PrimaryLine] = "SP1";
  c.singleStage.Enable = 1;
  c.singleStage.Trunk = singleStageTrunk;
  c.singleStage.From = Concat(kNastyNine, "|", kNasty);
  // The text before the equals sign becomes the speed dial name and the text after it the number.
  // Only the first entry ends in nine characters; the second ends in the ten of kNasty, so one
  // speed dial is expected.
  c.singleStage.To = Concat("5", kNasty, "=", kNastyNine, "|7", kNasty, "=", kNasty);
  return c;
}

// Object name and parameter name to value, as an XML reader sees them.
using Parameters = std::map<std::pair<std::string, std::string>, std::string>;

Parameters ParseOrFail(const std::string& xml) {
  QXmlStreamReader reader(QByteArray::fromStdString(xml));
  Parameters parameters;
  std::string object, name;
  while (!reader.atEnd()) {
    if (reader.readNext() != QXmlStreamReader::StartElement) continue;
    const QString element = reader.name().toString();
    // Both names are cleared so that the first N inside an O names the object and a later one
    // names a parameter.
    if (element == "O") {
      name.clear();
      object.clear();
    } else if (element == "N") {
      (object.empty() ? object : name) = reader.readElementText().toStdString();
    } else if (element == "V") {
      parameters[{object, name}] = reader.readElementText().toStdString();
    }
  }
  // EXPECT does not stop the test, so whatever was parsed before an error is still returned; a key
  // that was not read then makes at() throw in the caller.
  EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString() << "\n" << xml;
  return parameters;
}

TEST(WriteXml, IsWellFormedWhateverTheStringsHold) {
  for (int model = 0; model < kModelCount; ++model) {
    for (std::string_view trunk : {"OBiTALK", "SP1"}) {
      const Configuration config = NastyConfiguration(model, trunk);
      const GenerationWorkspace ws = RunGeneration(config);
      const Parameters parsed = ParseOrFail(WriteXml(config, ws, {2013, 8, 5, 14, 5, 9, 1}));
      const std::string where = Concat(DeviceNames[model], " over ", trunk);
      EXPECT_EQ(parsed.at({"VoiceService.1.X_FXS.1.", "DigitMap"}), ws.PortPlans[0].DigitMap)
          << where;
      EXPECT_EQ(parsed.at({"VoiceService.1.VoiceProfile.1.", "DigitMap"}),
                ws.TrunkPlans[Trunk::SP1].DigitMap)
          << where;
      EXPECT_EQ(parsed.at({"VoiceService.1.VoiceProfile.1.Line.1.", "X_InboundCallRoute"}),
                ws.TrunkPlans[Trunk::SP1].InboundCallRoute)
          << where;
      if (trunk == "OBiTALK") {
        ASSERT_EQ(ws.SpeedDials.size(), 1u) << where;
        EXPECT_EQ(parsed.at({"SpeedDial.", Concat("5", kNasty)}), Concat("PP(", kNastyNine, ")"))
            << where;
      }
    }
  }
}

}  // namespace
}  // namespace routelark
