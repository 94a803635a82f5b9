// SPDX-License-Identifier: Apache-2.0
// Running routelark-gen as a script would: arguments and standard input in;
// bytes, messages and the exit status out.
#pragma once

#include <gtest/gtest.h>

#include <QStringList>
#include <QTemporaryDir>
#include <string>

namespace routelark {

struct Result {
  int exitCode = -1;
  std::string out;
  std::string err;
};

struct RunOptions {
  std::string input;
  QStringList environment;  // extra NAME=value entries
  long fileSizeLimit = -1;  // bytes, simulating a full disk
  bool asNobody = false;    // root may write and read anything, so give it up
  int timeoutMs = 30000;
  long addressSpaceLimit =
      -1;              // bytes; ignored under the sanitizers, which map far more than they use
  QString stdoutFile;  // standard output into this file instead of the pipe
  QString program;     // started instead of the program built (a link to it)
};

Result RunGen(const QStringList& args, const RunOptions& options = {});

std::string ReadFile(const QString& path);
void WriteFile(const QString& path, const std::string& bytes);

class Cli : public testing::Test {
 protected:
  QString Path(const QString& name) const { return dir_.filePath(name); }
  QTemporaryDir dir_;
};

}  // namespace routelark
