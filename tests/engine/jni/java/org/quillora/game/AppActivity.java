package org.quillora.game;

import java.util.HashMap;
import java.util.Map;

/** A stand-in host activity: every bridge method, counting its calls. */
public final class AppActivity {
    private static final Map<String, Integer> calls = new HashMap<>();
    private static float scaleLevel = 1.0f;

    private AppActivity() {}

    private static void count(String method) {
        calls.merge(method, 1, Integer::sum);
    }

    public static int calls(String method) {
        return calls.getOrDefault(method, 0);
    }

    public static void reset() {
        calls.clear();
        scaleLevel = 1.0f;
    }

    public static void setScaleLevel(float value) {
        scaleLevel = value;
    }

    public static float getScaleLevel() {
        count("getScaleLevel");
        return scaleLevel;
    }

    public static void showFullAd() { count("showFullAd"); }
    public static void AppLovin_FullAd() { count("AppLovin_FullAd"); }
    public static void showChartboost_FULLAD() { count("showChartboost_FULLAD"); }
    public static void displayVideoAds() { count("displayVideoAds"); }
    public static void extiDialog() { count("extiDialog"); }
    public static void moreGames() { count("moreGames"); }
    public static void rateUs() { count("rateUs"); }
    public static void shareApp() { count("shareApp"); }
    public static void game1_link() { count("game1_link"); }
    public static void game2_link() { count("game2_link"); }
    public static void game3_link() { count("game3_link"); }
    public static void game4_link() { count("game4_link"); }
}
