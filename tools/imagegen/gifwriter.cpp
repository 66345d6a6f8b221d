/*
 * Turns a picture into a one-frame GIF in two stages: the pixels are first reduced to one palette
 * index each, then giflib writes the screen descriptor, the transparency extension, the image
 * descriptor and the rows, in that order. Both stages share index 255 as the see-through slot,
 * which leaves 0 to 254 for colours. Once a write fails, the remaining ones are skipped, but the
 * file is still closed and the colour map freed.
 */
#include "gifwriter.h"

#include <gif_lib.h>

#include <QHash>

#include <vector>

namespace {

constexpr int TransparentIndex = 255;

// Exact palette when the picture has few colours; giflib's median cut otherwise.
bool BuildIndices(const QImage& img, std::vector<GifByteType>& indices, GifColorType (&palette)[256])
{
    const int w = img.width(), h = img.height();
    // Every pixel starts as see-through, so the exact pass can simply skip those with alpha 0.
    indices.assign(static_cast<size_t>(w) * static_cast<size_t>(h), TransparentIndex);
    QHash<QRgb, int> exact;
    bool fits = true;
    for (int y = 0; y < h && fits; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            if (qAlpha(line[x]) == 0) continue;
            // Alpha is dropped from the key, so a partly covered pixel shares the entry of an
            // opaque one of the same colour.
            const QRgb c = line[x] & 0xFFFFFFu;
            auto it = exact.find(c);
            if (it == exact.end()) {
                // With 255 colours stored, indices 0 to 254 are taken and a new colour would land
                // on the transparent index, so the exact pass gives up.
                if (exact.size() == TransparentIndex) { fits = false; break; }
                it = exact.insert(c, static_cast<int>(exact.size()));
                palette[it.value()] = {static_cast<GifByteType>(qRed(c)), static_cast<GifByteType>(qGreen(c)),
                                       static_cast<GifByteType>(qBlue(c))};
            }
            indices[static_cast<size_t>(y * w + x)] = static_cast<GifByteType>(it.value());
        }
    }
    if (fits) return true;

    // The quantiser wants separate colour planes; it overwrites whatever the abandoned exact pass
    // left in the indices and the palette.
    std::vector<GifByteType> r(indices.size()), g(indices.size()), b(indices.size());
    for (int y = 0; y < h; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            const size_t i = static_cast<size_t>(y * w + x);
            r[i] = static_cast<GifByteType>(qRed(line[x]));
            g[i] = static_cast<GifByteType>(qGreen(line[x]));
            b[i] = static_cast<GifByteType>(qBlue(line[x]));
        }
    }
    int size = TransparentIndex;  // every slot but the transparent one
    if (GifQuantizeBuffer(static_cast<unsigned>(w), static_cast<unsigned>(h), &size, r.data(), g.data(), b.data(),
                          indices.data(), palette) == GIF_ERROR)
        return false;
    // The quantiser gave the see-through pixels a colour index too, so their own index is put
    // back.
    for (int y = 0; y < h; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < w; ++x)
            if (qAlpha(line[x]) == 0) indices[static_cast<size_t>(y * w + x)] = TransparentIndex;
    }
    return true;
}

}  // namespace

bool WriteGif(const QImage& image, const QString& path, QString* error)
{
    const QImage img = image.convertToFormat(QImage::Format_ARGB32);
    GifColorType palette[256] = {};
    std::vector<GifByteType> indices;
    if (!BuildIndices(img, indices, palette)) {
        *error = QStringLiteral("cannot reduce the colours of %1").arg(path);
        return false;
    }
    palette[TransparentIndex] = {0, 0, 255};

    int code = 0;
    GifFileType* gif = EGifOpenFileName(path.toLocal8Bit().constData(), false, &code);
    if (!gif) {
        *error = QStringLiteral("cannot create %1: %2").arg(path, QString::fromLatin1(GifErrorString(code)));
        return false;
    }
    ColorMapObject* map = GifMakeMapObject(256, palette);
    // GIF89a is needed for the transparency extension, and must be chosen before the screen
    // descriptor, which writes the file header.
    EGifSetGifVersion(gif, true);
    bool ok = EGifPutScreenDesc(gif, img.width(), img.height(), 8, 0, map) != GIF_ERROR;

    GraphicsControlBlock gcb{};
    gcb.DisposalMode = DISPOSAL_UNSPECIFIED;
    gcb.DelayTime = 0;
    gcb.TransparentColor = TransparentIndex;
    GifByteType extension[4];
    const size_t length = EGifGCBToExtension(&gcb, extension);
    // A graphics control block applies to the image that follows it, so it goes before the image
    // descriptor.
    ok = ok && EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) != GIF_ERROR;
    ok = ok && EGifPutImageDesc(gif, 0, 0, img.width(), img.height(), false, nullptr) != GIF_ERROR;
    for (int y = 0; ok && y < img.height(); ++y)
        ok = EGifPutLine(gif, indices.data() + static_cast<size_t>(y * img.width()), img.width()) != GIF_ERROR;
    // The error code is read here because closing frees the handle.
    if (!ok) *error = QStringLiteral("cannot write %1: %2").arg(path, QString::fromLatin1(GifErrorString(gif->Error)));
    if (EGifCloseFile(gif, &code) == GIF_ERROR && ok) {
        *error = QStringLiteral("cannot finish %1: %2").arg(path, QString::fromLatin1(GifErrorString(code)));
        ok = false;
    }
    // giflib keeps its own copy of the map, so this one is still ours to free.
    GifFreeMapObject(map);
    return ok;
}
