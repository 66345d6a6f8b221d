#include "platform/files/assetfile.h"

#include "base/filerewrite.h"

#include <QFile>
#include <QFileInfo>
#include <QResource>

QString AssetFile::Fault() const
{
    switch (State) {
    case AssetState::Read: break;
    case AssetState::Missing: return QStringLiteral("the file is missing");
    case AssetState::Unreadable: return QStringLiteral("it is not a regular file that can be read");
    case AssetState::TooLarge:
        return QStringLiteral("it is larger than any file of the game (%1 bytes at most)").arg(AssetFileLimit);
    }
    return {};
}

AssetFile ReadAssetFile(const QString& path)
{
    AssetFile asset;
    if (path.startsWith(QLatin1String(":/"))) {
        // Compiled into the program: nothing outside can stand in its place. Its bytes are taken
        // as they lie in the program, or unpacked once where they are stored compressed.
        const QResource resource(path);
        if (!resource.isValid() || QFileInfo(path).isDir()) return asset;
        if (resource.uncompressedSize() > AssetFileLimit) {
            asset.State = AssetState::TooLarge;
            return asset;
        }
        asset.Bytes = resource.compressionAlgorithm() == QResource::NoCompression
                          ? QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()), resource.size())
                          : resource.uncompressedData();
        asset.State = asset.Bytes.size() > AssetFileLimit ? AssetState::TooLarge : AssetState::Read;
        if (!asset.IsRead()) asset.Bytes.clear();
        return asset;
    }
    // The same checked read as the data files: looked at before it is opened, never waited on.
    const FileBytes file = ReadFileBytes(QFile::encodeName(path).toStdString(), static_cast<std::size_t>(AssetFileLimit));
    switch (file.State) {
    case FileState::Missing: asset.State = AssetState::Missing; return asset;
    case FileState::Unreadable: asset.State = AssetState::Unreadable; return asset;
    case FileState::Read: break;
    }
    if (file.Truncated) {
        asset.State = AssetState::TooLarge;
        return asset;
    }
    asset.State = AssetState::Read;
    asset.Bytes = QByteArray(file.Bytes.data(), static_cast<qsizetype>(file.Bytes.size()));
    return asset;
}
