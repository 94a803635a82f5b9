// SPDX-License-Identifier: Apache-2.0
// Run when the program is built: writes the pixels of the program's icon
// pictures (PNG files named routelark-SIZE.png) as a C++ table for
// program_icon_pixels.h, so that the window gets its icon without decoding
// a picture. Usage: icon_pixels OUTPUT.cpp PICTURE.png...
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSaveFile>
#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: icon_pixels OUTPUT.cpp PICTURE.png...\n");
    return 2;
  }
  QByteArray out =
      "// Written by icon_pixels when the program is built, from its icon's pictures.\n"
      "#include \"ui/toolkit/program_icon_pixels.h\"\n\n"
      "namespace routelark::ui {\nnamespace {\n\n";
  QByteArray table = "constexpr ProgramIconPicture kPictures[] = {\n";
  for (int k = 2; k < argc; ++k) {
    const QString path = QFile::decodeName(argv[k]);
    const QImage image = QImage(path, "PNG").convertToFormat(QImage::Format_ARGB32);
    if (image.isNull() || image.width() != image.height()) {
      std::fprintf(stderr, "icon_pixels: %s is no square PNG picture\n", argv[k]);
      return 1;
    }
    const QByteArray name = "kPixels" + QByteArray::number(k - 2);
    out += "constexpr std::uint32_t " + name + "[] = {";
    for (int y = 0; y < image.height(); ++y) {
      const auto* line = reinterpret_cast<const quint32*>(image.constScanLine(y));
      for (int x = 0; x < image.width(); ++x) {
        out += (x % 8 == 0 ? "\n    " : " ") + QByteArray("0x") +
               QByteArray::number(line[x], 16).rightJustified(8, '0') + ',';
      }
    }
    out += "\n};\n";
    table += "    {" + QByteArray::number(image.width()) + ", " + name + "},\n";
  }
  out += table +
         "};\n\n}  // namespace\n\n"
         "std::span<const ProgramIconPicture> ProgramIconPictures() { return kPictures; }\n\n"
         "}  // namespace routelark::ui\n";
  QSaveFile file(QFile::decodeName(argv[1]));
  if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size() || !file.commit()) {
    std::fprintf(stderr, "icon_pixels: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
