#pragma once

#include <QImage>
#include <QString>

// Writes an ARGB image as a GIF89a: pixels with alpha 0 take the transparent colour (the last
// palette index), the others are reduced to at most 255 colours. False with *error on failure.
bool WriteGif(const QImage& image, const QString& path, QString* error);
