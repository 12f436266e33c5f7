// Sounds: every effect row of the manifest and the menu music, as WAV data under
// the .mp3 names the game uses (the desktop player reads the data, not the name).
#include "tools/contentgen/Manifest.h"
#include "tools/contentgen/Parallel.h"
#include "tools/contentgen/Sound.h"
#include "tools/contentgen/Writers.h"

namespace zcg {

void writeSounds(Output& out)
{
    // The last slot is the music.
    parallelFor(sounds().size() + 1, [&](size_t i) {
        if (i < sounds().size())
            out.write(sounds()[i].name, encodeWav(synthesise(sounds()[i])));
        else
            out.write(kMusicName, encodeWav(composeMusic(kMusicSeconds)));
    });
}

} // namespace zcg
