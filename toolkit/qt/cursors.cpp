/*
 * Keeps a process-wide map from numbers to cursors and builds one of those cursors from a picture
 * in characters. The picture is turned into two one-bit images, one for the colour and one for the
 * opacity, which QCursor combines. Nothing here locks the map, so its use belongs on the GUI
 * thread.
 */
#include "cursors.h"

#include <QBitmap>
#include <QImage>
#include <map>

namespace toolkit {
namespace {

// The map is a local static, so it is built at the first call and does not depend on the order in
// which globals are initialised.
std::map<int, QCursor>& Table() {
    static std::map<int, QCursor> table;
    return table;
}

// X black, o white, . transparent.
constexpr const char* kOpenHand[32] = {
        "................................",
        "................................",
        "................................",
        "................................",
        "..............XX................",
        "...........XXXooX...............",
        "..........XooXooXXX.............",
        "..........XooXooXooXXX..........",
        "..........XooXooXooXooX.........",
        "..........XooXooXooXooX.........",
        "..........XooXooXooXooX.........",
        ".......XX.XooXooXooXooX.........",
        "......XooXXooXooXooXooX.........",
        "......XoooXooXooXooXooX.........",
        ".......XooooooooooooooX.........",
        "........XoooooooooooooX.........",
        "........XoooooooooooooX.........",
        ".........XooooooooooooX.........",
        ".........XoooooooooooX..........",
        "..........XooooooooooX..........",
        "..........XooooooooooX..........",
        "...........XooooooooX...........",
        "...........XooooooooX...........",
        "...........XXXXXXXXXX...........",
        "................................",
        "................................",
        "................................",
        "................................",
        "................................",
        "................................",
        "................................",
        "................................",
};

}  // namespace

void RegisterCursor(int number, const QCursor& cursor) { Table()[number] = cursor; }

QCursor CursorOf(int number) {
    // find is used because operator[] would add an entry for every unknown number that is asked
    // for.
    const auto it = Table().find(number);
    return it == Table().end() ? QCursor(Qt::ArrowCursor) : it->second;
}

void RegisterOpenHandCursor() {
    // The flag, not the table, decides: if another cursor is later registered under crOpenHand, a
    // repeated call leaves it in place.
    static bool registered = false;
    if (registered) return;
    registered = true;
    // Bitmap 1 paints black, 0 white; the mask says where the cursor is opaque.
    QImage bits(32, 32, QImage::Format_Mono);
    QImage mask(32, 32, QImage::Format_Mono);
    const QList<QRgb> colours{qRgb(255, 255, 255), qRgb(0, 0, 0)};  // index 1 is color1
    bits.setColorTable(colours);
    mask.setColorTable(colours);
    // A new QImage holds uninitialised pixels, so both must be cleared before single bits are set.
    bits.fill(0);
    mask.fill(0);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const char c = kOpenHand[y][x];
            // X sets both bits, because a colour bit outside the mask would not be plain
            // transparency. In row 5, x = 11 is X and becomes black, x = 14 is o and sets only the
            // mask, giving white, and x = 0 sets neither and stays transparent.
            if (c == 'X') bits.setPixel(x, y, 1);
            if (c != '.') mask.setPixel(x, y, 1);
        }
    RegisterCursor(crOpenHand, QCursor(QBitmap::fromImage(bits), QBitmap::fromImage(mask), 15, 15));
}

}  // namespace toolkit
