// vantorix_contactsheet: one PNG that shows every picture the build drew, for a person to look at.
//   --runtime DIR   the runtime folder beside the game (its Image/ holds the ball sheet and strips)
//   --output FILE   the PNG to write
// First comes the main window as the game shows it, made by the window loader from its design data
// with a board in play drawn by the game's own board drawing; then every runtime picture and every
// design picture compiled into the program, each with its name and size.

#include "controls/programforms.h"
#include "game/gamestate.h"
#include "game/sheetlayout.h"
#include "platform/files/programfolder.h"
#include "platform/ui/form.h"
#include "platform/ui/surface.h"
#include "render/board.h"
#include "render/pictures.h"
#include "render/sprite.h"

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <tuple>
#include <vector>

namespace {

struct Item {
    QString label;
    QImage image;
};

// A board in play, nine rows of nine: '1'..'8' balls, 'a'..'h' locked balls, '+' and 'x' the
// bombs, '#' the obstacle of level 5, '.' empty.
constexpr std::string_view BoardInPlay =
    "1...2...3"
    ".4..5..6."
    "..78f.g.."
    "...+.x..."
    "1234#5678"
    ".a.b.c.d."
    "..3..4..."
    ".2.....7."
    "8...1...6";

CellValue ValueOf(char c)
{
    if (c >= '1' && c <= '8') return static_cast<CellValue>(c - '0');
    if (c >= 'a' && c <= 'h') return static_cast<CellValue>(c - 'a' + FirstColour + LockedOffset);
    if (c == '+') return CrossBomb;
    if (c == 'x') return DiagonalBomb;
    if (c == '#') return Obstacle;
    return EmptyCell;
}

// The main window from its design data, its board, preview and score drawn as a game draws them,
// one ball caught in the middle pose of its jump. Null when a surface of the board is missing or
// the ball sheet cannot be read.
QImage MainWindowInPlay(QString* error)
{
    Form window;
    const FormControls c = LoadForm(window, LoadWindowDesign(QStringLiteral("frmMain")));
    Surface* picMain = c.Get<Surface>(QStringLiteral("picMain"));
    Surface* picNext = c.Get<Surface>(QStringLiteral("picNext"));
    Surface* picBall = c.Get<Surface>(QStringLiteral("picBall"));
    Surface* picBack = c.Get<Surface>(QStringLiteral("picBack"));
    Surface* picNoMove = c.Get<Surface>(QStringLiteral("picNoMove"));
    Surface* picBomb = c.Get<Surface>(QStringLiteral("picBomb"));
    Surface* picBallDisappear = c.Get<Surface>(QStringLiteral("picBallDisappear"));
    Surface* picScore0 = c.Get<Surface>(QStringLiteral("picScore"), 0);
    Surface* picScore1 = c.Get<Surface>(QStringLiteral("picScore"), 1);
    if (!picMain || !picNext || !picBall || !picBack || !picNoMove || !picBomb || !picBallDisappear || !picScore0 ||
        !picScore1) {
        *error = QStringLiteral("the main window's design lacks a surface of the board");
        return {};
    }
    const MainSurfaces surfaces{*picMain, *picNext, *picBall, *picBack, *picNoMove, *picBomb, *picBallDisappear,
                                {picScore0, picScore1}};
    BallSkin skin;
    const LoadResult sheet = LoadBallSkin(surfaces, skin);
    if (!sheet.ok) {
        *error = sheet.path + QStringLiteral(": ") + sheet.error;
        return {};
    }

    GameState game;
    game.GameLevel = 5;
    for (int y = 1; y <= BoardSize; ++y)
        for (int x = 1; x <= BoardSize; ++x)
            game.Board(x, y) = ValueOf(BoardInPlay[static_cast<std::size_t>((y - 1) * BoardSize + (x - 1))]);
    game.NextBalls = {EmptyCell, 3, CrossBomb, 7};
    DrawBoard(surfaces, game, skin);
    DrawNextBalls(surfaces, game);
    picScore0->Clear();
    DrawScore(surfaces, 1250);
    // The ball at (5, 2) is selected: its cell shows the middle pose of the jump over its tile.
    DrawCellBackground(surfaces, 5, 2);
    DrawSprite(*picMain, 4 * CellSize, CellSize, CellSize, CellSize, *picBall, 5, FirstJumpColumn + 1, CellSize,
               skin.KeyColor);

    QImage shown(window.size(), QImage::Format_RGB32);
    window.render(&shown);
    return shown;
}

// Name order with a number read as a number: ball2 before ball11.
bool NaturalLess(const QString& a, const QString& b)
{
    const auto split = [](const QString& name) {
        qsizetype digits = 0;
        while (digits < name.size() && !name[digits].isDigit()) ++digits;
        qsizetype rest = digits;
        while (rest < name.size() && name[rest].isDigit()) ++rest;
        return std::make_tuple(name.left(digits), name.mid(digits, rest - digits).toInt(), name.mid(rest));
    };
    return split(a) < split(b);
}

// The pictures of a folder (and its subfolders), named by their path within it, in name order
// with the ball sheet first.
std::vector<Item> PicturesIn(const QString& folder)
{
    QStringList names;
    for (QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        names << QDir(folder).relativeFilePath(it.next());
    std::sort(names.begin(), names.end(), NaturalLess);
    std::stable_partition(names.begin(), names.end(),
                          [](const QString& name) { return name.startsWith(QStringLiteral("mainball")); });
    std::vector<Item> items;
    for (const QString& name : names) {
        const QImage image(QDir(folder).filePath(name));
        if (!image.isNull()) items.push_back({name, image});
    }
    return items;
}

// An item as laid on the sheet: see-through pixels shown magenta, small pictures enlarged.
Item Shown(const Item& item)
{
    QImage image(item.image.size(), QImage::Format_RGB32);
    image.fill(QColor(255, 0, 255));
    QPainter(&image).drawImage(0, 0, item.image);
    const int scale = (image.width() <= 120 && image.height() <= 120) ? 3 : (image.width() <= 240 ? 2 : 1);
    return {item.label + QStringLiteral(" %1x%2").arg(item.image.width()).arg(item.image.height()),
            image.scaled(image.size() * scale)};
}

bool WriteContactSheet(const std::vector<Item>& items, const QString& path)
{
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
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(11);
    p.setFont(font);
    p.setPen(Qt::white);
    for (std::size_t i = 0; i < items.size(); ++i) {
        p.drawImage(places[i], items[i].image);
        p.drawText(places[i] + QPoint(0, items[i].image.height() + 12), items[i].label);
    }
    p.end();
    return out.save(path, "PNG");
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QString runtimeDir, output;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--runtime")) runtimeDir = args[i + 1];
        else if (args[i] == QLatin1String("--output")) output = args[i + 1];
    }
    if ((args.size() % 2) == 0 || runtimeDir.isEmpty() || output.isEmpty()) {
        std::fprintf(stderr, "usage: vantorix_contactsheet --runtime DIR --output FILE\n");
        return 2;
    }
    InitPictures();
    SetProgramFolder(runtimeDir);

    QString error;
    const QImage window = MainWindowInPlay(&error);
    if (window.isNull()) {
        std::fprintf(stderr, "contactsheet: %s\n", qPrintable(error));
        return 1;
    }
    std::vector<Item> items{{QStringLiteral("main window, a game in play"), window}};
    for (const QString& folder : {QDir(runtimeDir).filePath(QStringLiteral("Image")), QStringLiteral(":/pictures")})
        for (const Item& item : PicturesIn(folder)) items.push_back(Shown(item));
    if (!WriteContactSheet(items, output)) {
        std::fprintf(stderr, "contactsheet: cannot write %s\n", qPrintable(output));
        return 1;
    }
    return 0;
}
