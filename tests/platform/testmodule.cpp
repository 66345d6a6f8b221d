// Modules of our own making for the loader's test: one built for another version of the audio
// interface (OLD_VERSION), one without the audio entry.
#include "platform/audio/audiomodule.h"

#ifdef OLD_VERSION
namespace {
constexpr AudioModule Old{AudioModule::InterfaceVersion + 1, nullptr, nullptr};
}
extern "C" __attribute__((visibility("default"))) const AudioModule* vantorix_audio_module() { return &Old; }
#else
extern "C" __attribute__((visibility("default"))) int vantorix_other_entry() { return 1; }
#endif
