// SPDX-License-Identifier: Apache-2.0
// The file type of configuration files, as the desktop's type database
// built from the installed package file sees it: Routelark's own .cfg files
// by their first line, every other .cfg as before.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMimeDatabase>
#include <QProcess>
#include <QTemporaryDir>

#include "model/config_file.h"
#include "model/defaults.h"

namespace routelark {
namespace {

constexpr const char* kType = "application/x-routelark-configuration";

class MimeTypeTest : public ::testing::Test {
 protected:
  // A type database of this folder alone, built by the system's tool, and
  // read by Qt in place of the desktop's.
  static void SetUpTestSuite() {
    root_ = new QTemporaryDir;
    const QString packages = root_->path() + "/mime/packages";
    ASSERT_TRUE(QDir().mkpath(packages));
    ASSERT_TRUE(QFile::copy(ROUTELARK_MIME_PACKAGE, packages + "/routelark.xml"));
    QProcess build;
    build.start("update-mime-database", {root_->path() + "/mime"});
    ASSERT_TRUE(build.waitForFinished(30000));
    ASSERT_EQ(build.exitCode(), 0) << build.readAllStandardError().toStdString();
    qputenv("XDG_DATA_DIRS", (root_->path() + ":/usr/share").toUtf8());
    qputenv("XDG_DATA_HOME", root_->path().toUtf8());
  }
  static void TearDownTestSuite() { delete root_; }

  static QString TypeOf(const std::string& name, const std::string& bytes) {
    const QString path = root_->path() + "/" + QString::fromStdString(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), qint64(bytes.size()));
    file.close();
    return QMimeDatabase().mimeTypeForFile(path).name();
  }

  static QTemporaryDir* root_;
};
QTemporaryDir* MimeTypeTest::root_ = nullptr;

TEST_F(MimeTypeTest, EveryModelsFileIsKnownByItsFirstLine) {
  for (int model = 0; model < kModelCount; ++model) {
    SCOPED_TRACE(DeviceNames[model]);
    const std::string file = WriteConfigurationFile(DefaultConfiguration(model));
    EXPECT_EQ(TypeOf("plan.cfg", file), kType);
    EXPECT_EQ(TypeOf("plan", file), kType) << "without an extension, as the window also reads it";
    EXPECT_EQ(TypeOf("edited.cfg", std::string(DeviceNames[model]) + "\n26\n"), kType)
        << "lines ending in LF";
  }
  EXPECT_TRUE(QMimeDatabase().mimeTypeForName(kType).inherits("text/plain"));
}

TEST_F(MimeTypeTest, OtherCfgFilesKeepTheirType) {
  const QString plain = TypeOf("other.cfg", "[General]\nName=x\n");
  EXPECT_NE(plain, kType);
  EXPECT_EQ(TypeOf("model.cfg", "OBi1100\r\n"), plain) << "a longer name is no model";
  EXPECT_EQ(TypeOf("model.cfg", "obi110\r\n"), plain) << "the model name is matched exactly";
}

// The desktop entry offers the window for the type, with the file as its
// argument, so a file manager opens configuration files with it.
TEST(DesktopEntry, NamesTheConfigurationType) {
  QFile entry(ROUTELARK_DESKTOP_ENTRY);
  ASSERT_TRUE(entry.open(QIODevice::ReadOnly | QIODevice::Text));
  const QStringList lines = QString::fromUtf8(entry.readAll()).split('\n');
  EXPECT_TRUE(lines.contains(QString("MimeType=") + kType + ";"));
  EXPECT_TRUE(lines.contains("Exec=routelark %f"));
}

}  // namespace
}  // namespace routelark
