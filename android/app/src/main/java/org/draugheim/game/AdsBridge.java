package org.draugheim.game;

/**
 * The advertising service as the game's native side sees it. No advertising SDK is linked
 * yet: every placement reports "not ready", so the game never offers the rewarded video.
 * A real client replaces these bodies and calls back into the native side from the game
 * thread (see platform/ads/AndroidAdsService.cpp).
 */
public final class AdsBridge {
    private AdsBridge() {}

    public static boolean initialize(String gameId) {
        return false;
    }

    public static boolean isReady(String placementId) {
        return false;
    }

    public static boolean show(String placementId) {
        return false;
    }
}
