package org.quillora.game;

import java.util.HashMap;
import java.util.Map;

/**
 * An older host activity: most bridge methods are missing, rateUs has the wrong signature,
 * and shareApp and getScaleLevel throw.
 */
public final class PartialActivity {
    private static final Map<String, Integer> calls = new HashMap<>();

    private PartialActivity() {}

    private static void count(String method) {
        calls.merge(method, 1, Integer::sum);
    }

    public static int calls(String method) {
        return calls.getOrDefault(method, 0);
    }

    public static void reset() {
        calls.clear();
    }

    public static float getScaleLevel() {
        count("getScaleLevel");
        throw new IllegalStateException("no banner service");
    }

    public static void moreGames() { count("moreGames"); }

    public static int rateUs() {
        count("rateUs");
        return 0;
    }

    public static void shareApp() {
        count("shareApp");
        throw new IllegalStateException("no share sheet");
    }
}
