// vantorix_imagegen: draws every picture of the game.
//   --runtime DIR        the ball sheet and the disappearing-row strips (Image/ beside the game)
//   --pictures DIR       the design pictures and pictures.qrc that lists them
//   --forms DIR          the windows' design data (assets/forms): the button skins it names, at
//                        the sizes of their buttons; needed for --pictures
//   --list               print the paths of the files the other options would write, one a line,
//                        and write nothing (the build declares them as its outputs)
#include "art.h"
#include "gifwriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>

namespace {

// The ball sheet must stay first: the contact sheet takes the front picture as the source of its
// sprites.
std::vector<Picture> RuntimePictures()
{
    std::vector<Picture> out;
    out.push_back({QStringLiteral("mainball1.bmp"), MakeBallSheet(), Picture::Format::Bmp});
    // These are the board values that PieceOfValue accepts; the value is also the file name's
    // number, so 11 gives ball11.bmp.
    for (int v : {1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 13, 14, 15, 16, 17, 18, 20, 21})
        out.push_back({QStringLiteral("ball%1.bmp").arg(v), MakeDisappearStrip(v), Picture::Format::Bmp});
    return out;
}

// On failure the list may already hold pictures, and the caller drops it. The names given here are
// the ones that MockMainWindow looks up and that WriteQrc lists.
bool DesignPictures(const QString& formsFolder, std::vector<Picture>& out, QString* error)
{
    using F = Picture::Format;
    out.push_back({QStringLiteral("explosion.bmp"), MakeExplosionStrip(), F::Bmp});
    out.push_back({QStringLiteral("back_tiles.bmp"), MakeBackTiles(), F::Bmp});
    out.push_back({QStringLiteral("obstacle.bmp"), MakeObstacle(), F::Bmp});
    out.push_back({QStringLiteral("digits.bmp"), MakeDigits(), F::Bmp});
    out.push_back({QStringLiteral("next_background.bmp"), MakeNextBackground(), F::Bmp});
    out.push_back({QStringLiteral("disappear_yellow.bmp"), MakeDisappearStrip(YellowColour), F::Bmp});
    AddWindowPictures(out);
    return AddSkins(out, formsFolder, error);
}

// Where a file of the folder is written.
QString PathIn(const QString& folder, const QString& name) { return folder + QLatin1Char('/') + name; }

// The resource list of the design pictures, beside them.
QString QrcPath(const QString& folder) { return PathIn(folder, QStringLiteral("pictures.qrc")); }

bool Write(const Picture& picture, const QString& folder)
{
    const QString path = PathIn(folder, picture.name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QString error;
    bool ok = false;
    switch (picture.format) {
    case Picture::Format::Bmp:
        // 24-bit BMP
        ok = picture.image.convertToFormat(QImage::Format_RGB888).save(path, "BMP");
        break;
    case Picture::Format::Png:
        ok = picture.image.save(path, "PNG");
        break;
    case Picture::Format::Gif:
        ok = WriteGif(picture.image, path, &error);
        break;
    }
    if (!ok) std::fprintf(stderr, "imagegen: cannot write %s %s\n", qPrintable(path), qPrintable(error));
    return ok;
}

bool WriteQrc(const std::vector<Picture>& pictures, const QString& folder)
{
    QFile file(QrcPath(folder));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) return false;
    QTextStream out(&file);
    out << "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n<qresource prefix=\"/pictures\">\n";
    for (const Picture& p : pictures) out << "    <file>" << p.name << "</file>\n";
    out << "</qresource>\n</RCC>\n";
    return out.status() == QTextStream::Ok;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QString runtimeDir, picturesDir, formsDir;
    QStringList args = app.arguments();
    // --list may stand anywhere; the other options come in pairs.
    const bool list = args.removeAll(QStringLiteral("--list")) > 0;
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--runtime")) runtimeDir = args[i + 1];
        else if (args[i] == QLatin1String("--pictures")) picturesDir = args[i + 1];
        else if (args[i] == QLatin1String("--forms")) formsDir = args[i + 1];
        else {
            std::fprintf(stderr, "imagegen: unknown option %s\n", qPrintable(args[i]));
            return 2;
        }
    }
    const bool wantsDesign = !picturesDir.isEmpty();
    if ((args.size() % 2) == 0 || (runtimeDir.isEmpty() && !wantsDesign) || (wantsDesign && formsDir.isEmpty())) {
        std::fprintf(stderr, "usage: vantorix_imagegen [--list] [--runtime DIR] [--forms DIR --pictures DIR]\n");
        return 2;
    }

    const std::vector<Picture> runtime = RuntimePictures();
    std::vector<Picture> design;
    QString error;
    if (wantsDesign && !DesignPictures(formsDir, design, &error)) {
        std::fprintf(stderr, "imagegen: %s\n", qPrintable(error));
        return 1;
    }
    if (list) {
        QStringList paths;
        if (!runtimeDir.isEmpty())
            for (const Picture& p : runtime) paths << PathIn(runtimeDir, p.name);
        if (!picturesDir.isEmpty()) {
            for (const Picture& p : design) paths << PathIn(picturesDir, p.name);
            paths << QrcPath(picturesDir);
        }
        for (const QString& path : paths) std::printf("%s\n", qPrintable(path));
        return 0;
    }
    bool ok = true;
    if (!runtimeDir.isEmpty())
        for (const Picture& p : runtime) ok = Write(p, runtimeDir) && ok;
    if (!picturesDir.isEmpty()) {
        for (const Picture& p : design) ok = Write(p, picturesDir) && ok;
        if (!WriteQrc(design, picturesDir)) {
            std::fprintf(stderr, "imagegen: cannot write %s\n", qPrintable(QrcPath(picturesDir)));
            ok = false;
        }
    }
    return ok ? 0 : 1;
}
