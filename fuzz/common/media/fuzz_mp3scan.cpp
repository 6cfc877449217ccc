// Feeds arbitrary bytes to the MP3 frame scan and checks what it keeps.
#include "media/video/zvsoundfile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    ZvSoundFile sound;
    sound.readMp3Data(bytes);
    // Frames are copied from the data, never more than it holds.
    if (sound.frameData.size() > bytes.size() || sound.frameCount < 0)
        abort();
    return 0;
}
