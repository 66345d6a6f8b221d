// vantorix_imagegen: draws every picture of the game.
//   --runtime DIR        the ball sheet and the disappearing-row strips (Image/ beside the game)
//   --pictures DIR       the design pictures and pictures.qrc that lists them
//   --contact-sheet FILE one PNG that shows every picture, for a person to look at
//   --forms DIR          the windows' design data (assets/forms): the button skins it names, at
//                        the sizes of their buttons; needed for --pictures and --contact-sheet
//   --list               print the paths of the files the other options would write, one a line,
//                        and write nothing (the build declares them as its outputs)
#include "art.h"
#include "gifwriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QTextStream>

#include <cstdio>

namespace {

std::vector<Picture> RuntimePictures()
{
    std::vector<Picture> out;
    out.push_back({QStringLiteral("mainball1.bmp"), MakeBallSheet(), Picture::Format::Bmp});
    for (int v : {1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 13, 14, 15, 16, 17, 18, 20, 21})
        out.push_back({QStringLiteral("ball%1.bmp").arg(v), MakeDisappearStrip(v), Picture::Format::Bmp});
    return out;
}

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

// A mock of the main window with a board in play, to judge the pieces where they will be seen.
QImage MockMainWindow(const std::vector<Picture>& design, const QImage& sheet)
{
    auto find = [&design](const QString& name) {
        for (const Picture& p : design)
            if (p.name == name) return p.image.convertToFormat(QImage::Format_RGB32);
        return QImage();
    };
    QImage window = find(QStringLiteral("frmMain_background.bmp")).copy(0, 0, 530, 390);
    const QImage tiles = find(QStringLiteral("back_tiles.bmp"));
    const QImage digits = find(QStringLiteral("digits.bmp"));
    const QImage obstacle = find(QStringLiteral("obstacle.bmp"));
    QPainter p(&window);
    auto sprite = [&](int x, int y, int row, int column) {
        QImage cell = sheet.copy(36 * (column - 1), 36 * (row - 1), 36, 36).convertToFormat(QImage::Format_ARGB32);
        for (int j = 0; j < 36; ++j)
            for (int i = 0; i < 36; ++i)
                if ((cell.pixel(i, j) & 0xFFFFFF) == (SheetKey & 0xFFFFFF)) cell.setPixel(i, j, 0);
        p.drawImage(x, y, cell);
    };
    static const char* const board[9] = {"1...2...3", ".4..5..6.", "..78L.M..", "...+.x...", "1234#5678",
                                          ".N.O.P.Q.", "..3..4...", ".2.....7.", "8...1...6"};
    for (int y = 1; y <= 9; ++y) {
        for (int x = 1; x <= 9; ++x) {
            const int px = 192 + 36 * (x - 1), py = 64 + 36 * (y - 1);
            p.drawImage(px, py, tiles, 36 * ((9 * x + y) % 2), 0, 36, 36);
            const char c = board[y - 1][x - 1];
            if (c >= '1' && c <= '8') sprite(px, py, c - '0', 1);
            else if (c >= 'L' && c <= 'S') sprite(px, py, c - 'L' + 1, 6);
            else if (c == '+') sprite(px, py, 10, 1);
            else if (c == 'x') sprite(px, py, 11, 1);
            else if (c == '#') p.drawImage(px, py, obstacle);
        }
    }
    p.fillRect(QRect(40, 66, 108, 33), QColor(0, 88, 131));
    const char* score = "1250";
    for (int k = 0; k < 4; ++k) p.drawImage(22 + 21 * k + 40, 66 + 5, digits, 21 * (score[k] - '0'), 0, 21, 26);
    p.drawImage(40, 130, find(QStringLiteral("next_background.bmp")));
    sprite(40, 130, 3, 1);
    sprite(76, 130, 10, 1);
    sprite(112, 130, 7, 1);
    p.drawImage(40, 180, find(QStringLiteral("skins/frmMain_cmdNewGame_up.bmp")));
    p.drawImage(40, 216, find(QStringLiteral("skins/frmMain_cmdGameSet_over.bmp")));
    p.drawImage(18, 252, find(QStringLiteral("face.bmp")));
    const QImage pupil = find(QStringLiteral("pupil.bmp"));
    p.drawImage(18 + 53, 252 + 78, pupil);
    p.drawImage(18 + 91, 252 + 73, pupil);
    p.drawImage(480, 4, find(QStringLiteral("skins/frmMain_cmdMin_up.bmp")));
    p.drawImage(508, 4, find(QStringLiteral("skins/frmMain_cmdColse_up.bmp")));
    return window;
}

bool WriteContactSheet(const std::vector<Picture>& runtime, const std::vector<Picture>& design, const QString& path)
{
    struct Item {
        QString label;
        QImage image;
    };
    std::vector<Item> items;
    const QImage sheet = runtime.front().image;
    items.push_back({QStringLiteral("main window (mock-up)"), MockMainWindow(design, sheet)});
    for (const auto* list : {&runtime, &design})
        for (const Picture& p : *list) {
            QImage img = p.image;
            if (p.format == Picture::Format::Gif) {
                // show see-through pixels as magenta
                QImage shown(img.size(), QImage::Format_RGB32);
                shown.fill(QColor(255, 0, 255));
                QPainter(&shown).drawImage(0, 0, img);
                img = shown;
            }
            const int scale = (img.width() <= 120 && img.height() <= 120) ? 3 : (img.width() <= 240 ? 2 : 1);
            items.push_back({QString(p.name) + QStringLiteral(" %1x%2").arg(p.image.width()).arg(p.image.height()),
                             img.scaled(img.size() * scale)});
        }

    const int sheetWidth = 1800, gap = 14, labelHeight = 16;
    int x = gap, y = gap, rowHeight = 0;
    std::vector<QPoint> places;
    for (const Item& item : items) {
        const int w = std::max(item.image.width(), 120);
        if (x + w > sheetWidth - gap) {
            x = gap;
            y += rowHeight + labelHeight + gap;
            rowHeight = 0;
        }
        places.emplace_back(x, y);
        x += w + gap;
        rowHeight = std::max(rowHeight, item.image.height());
    }
    QImage out(sheetWidth, y + rowHeight + labelHeight + gap, QImage::Format_RGB32);
    out.fill(QColor(120, 124, 130));
    QPainter p(&out);
    p.setFont(ArialPixels(11, false));
    for (size_t i = 0; i < items.size(); ++i) {
        p.drawImage(places[i], items[i].image);
        p.setPen(Qt::white);
        p.drawText(places[i] + QPoint(0, items[i].image.height() + 12), items[i].label);
    }
    p.end();
    return out.save(path, "PNG");
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QString runtimeDir, picturesDir, contactSheet, formsDir;
    QStringList args = app.arguments();
    // --list may stand anywhere; the other options come in pairs.
    const bool list = args.removeAll(QStringLiteral("--list")) > 0;
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--runtime")) runtimeDir = args[i + 1];
        else if (args[i] == QLatin1String("--pictures")) picturesDir = args[i + 1];
        else if (args[i] == QLatin1String("--contact-sheet")) contactSheet = args[i + 1];
        else if (args[i] == QLatin1String("--forms")) formsDir = args[i + 1];
        else {
            std::fprintf(stderr, "imagegen: unknown option %s\n", qPrintable(args[i]));
            return 2;
        }
    }
    const bool wantsDesign = !picturesDir.isEmpty() || !contactSheet.isEmpty();
    if ((args.size() % 2) == 0 || (runtimeDir.isEmpty() && !wantsDesign) || (wantsDesign && formsDir.isEmpty())) {
        std::fprintf(stderr, "usage: vantorix_imagegen [--list] [--runtime DIR] [--forms DIR --pictures DIR] "
                             "[--forms DIR --contact-sheet FILE]\n");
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
        if (!contactSheet.isEmpty()) paths << contactSheet;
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
    if (!contactSheet.isEmpty() && !WriteContactSheet(runtime, design, contactSheet)) {
        std::fprintf(stderr, "imagegen: cannot write %s\n", qPrintable(contactSheet));
        ok = false;
    }
    return ok ? 0 : 1;
}
