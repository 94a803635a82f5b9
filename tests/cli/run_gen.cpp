// SPDX-License-Identifier: Apache-2.0
#include "tests/cli/run_gen.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <optional>

#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

namespace routelark {
namespace {

// The user nobody may not be able to enter the folders above the build (a
// clone under /root, or in a private temporary folder), so a run as nobody
// starts a copy of the program in a folder of its own that anyone may enter.
class ProgramCopy {
 public:
  ProgramCopy() {
    char pattern[] = "/tmp/routelark-gen-copy-XXXXXX";
    if (mkdtemp(pattern) == nullptr) return;
    dir_ = pattern;
    const QString copy = dir_ + "/routelark-gen";
    if (chmod(pattern, 0755) == 0 && QFile::copy(ROUTELARK_GEN, copy) &&
        QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                        QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                        QFileDevice::ExeOther)) {
      path_ = copy;
    }
  }
  ~ProgramCopy() {
    if (!dir_.isEmpty()) QDir(dir_).removeRecursively();
  }
  ProgramCopy(const ProgramCopy&) = delete;
  ProgramCopy& operator=(const ProgramCopy&) = delete;
  const QString& Path() const { return path_; }  // empty when the copy failed

 private:
  QString dir_;
  QString path_;
};

}  // namespace

Result RunGen(const QStringList& args, const RunOptions& options) {
  QProcess process;
  QStringList env = QProcess::systemEnvironment();
  for (const QString& entry : options.environment) {
    // An option list such as ASAN_OPTIONS is added to, anything else replaced.
    const QString name = entry.section('=', 0, 0) + '=';
    QString value = entry.mid(name.size());
    for (qsizetype i = env.size() - 1; i >= 0; --i) {
      if (!env[i].startsWith(name)) continue;
      const QString old = env.takeAt(i).mid(name.size());
      if (name.endsWith("_OPTIONS=")) value = old + ':' + value;
    }
    env.append(name + value);
  }
  process.setEnvironment(env);
  const long limit = options.fileSizeLimit;
#if defined(__SANITIZE_ADDRESS__)
  const long addressSpace = -1;
#else
  const long addressSpace = options.addressSpaceLimit;
#endif
  const bool asNobody = options.asNobody && geteuid() == 0;
  std::optional<ProgramCopy> copy;
  if (asNobody) {
    copy.emplace();
    EXPECT_FALSE(copy->Path().isEmpty()) << "cannot copy the program for the user nobody";
  }
  // The program finds SIGXFSZ as a shell leaves it: the default, which ends
  // the process.
  process.setChildProcessModifier([limit, addressSpace, asNobody] {
    signal(SIGXFSZ, SIG_DFL);
    if (limit >= 0) {
      const rlimit rl{rlim_t(limit), rlim_t(limit)};
      setrlimit(RLIMIT_FSIZE, &rl);
    }
    if (addressSpace >= 0) {
      const rlimit rl{rlim_t(addressSpace), rlim_t(addressSpace)};
      setrlimit(RLIMIT_AS, &rl);
    }
    if (asNobody && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
      _exit(99);
  });
  if (!options.stdoutFile.isEmpty()) process.setStandardOutputFile(options.stdoutFile);
  const QString program = !options.program.isEmpty() ? options.program : QString(ROUTELARK_GEN);
  process.start(copy ? copy->Path() : program, args);
  process.write(options.input.data(), qint64(options.input.size()));
  process.closeWriteChannel();
  EXPECT_TRUE(process.waitForFinished(options.timeoutMs))
      << "still running after " << options.timeoutMs << " ms";
  return {process.exitCode(), process.readAllStandardOutput().toStdString(),
          process.readAllStandardError().toStdString()};
}

std::string ReadFile(const QString& path) {
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
  return file.readAll().toStdString();
}

void WriteFile(const QString& path, const std::string& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes.data(), qint64(bytes.size()));
}

}  // namespace routelark
