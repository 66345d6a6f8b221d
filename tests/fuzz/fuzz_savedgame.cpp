// The saved-game reader: a file shorter than 87 bytes never resumes, and a decoded game encodes
// back to the bytes it came from (negative playing seconds read as 0).

#include "fuzzcheck.h"
#include "game/savedgame.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::filesystem::path file = FuzzFolder() / "s.sav";
    WriteFuzzFile(file, bytes);

    const std::optional<SavedGame> read = ReadSavedGame(file);
    if (size < SavedGameSize) {
        FUZZ_CHECK(!read);
        return 0;
    }
    SavedGameBytes first{};
    std::memcpy(first.data(), data, first.size());
    const std::optional<SavedGame> decoded = DecodeSavedGame(first);
    FUZZ_CHECK(read.has_value() == decoded.has_value());
    if (!decoded) return 0;

    FUZZ_CHECK(decoded->PlaySeconds >= 0);
    FUZZ_CHECK(decoded->Board.CountEmpty() <= 81);
    SavedGameBytes expected = first;
    const bool negativeSeconds = (first[86] & 0x80) != 0;
    if (negativeSeconds) std::memset(&expected[83], 0, 4);
    FUZZ_CHECK(EncodeSavedGame(*decoded) == expected);
    FUZZ_CHECK(EncodeSavedGame(*read) == expected);

    // Written back through the atomic rewrite, the file holds exactly those 87 bytes.
    FUZZ_CHECK(WriteSavedGame(file, *decoded));
    const std::optional<SavedGame> again = ReadSavedGame(file);
    FUZZ_CHECK(again && EncodeSavedGame(*again) == expected);
    return 0;
}
