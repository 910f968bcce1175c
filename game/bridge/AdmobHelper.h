// The game's only door to the host application: adverts, sharing, rating, the more-games
// page, four game links and the exit dialog. Each operation looks up one static method of the
// host activity (globals::AppActivityClassName) and calls it; a method the host lacks is skipped
// silently. Only getScale_View brings a value back, stored in globals::scale_view.
#pragma once

class AdmobHelper {
  public:
    AdmobHelper() = delete;

    static void getScale_View();
    static void showAdFullScreen();
    static void AppLovin_FullAd();
    static void SHOW_CHARTBOOST_FULLSCREEN();
    static void showVideo();
    static void exitDialog();
    static void moreGames();
    static void rateUs();
    static void shareApp();
    static void game1_link();
    static void game2_link();
    static void game3_link();
    static void game4_link();
};
