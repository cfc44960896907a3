package org.draugheim.game;

import org.libsdl.app.SDLActivity;

/** The game's activity: SDL's own, loading the libraries the NDK build makes. */
public class DraugheimActivity extends SDLActivity {
    @Override
    protected String[] getLibraries() {
        return new String[] {"SDL2", "SDL2_image", "SDL2_mixer", "SDL2_ttf", "main"};
    }
}
