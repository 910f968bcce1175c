// The main menu: the princess, the title art in the current language, the pulsing Play and
// language buttons and the main-menu settings panel. Play leads to the activity selection, the
// language button opens the language popup above this screen; one second after each entry the
// host is asked for its more-games page, and from then on the back key asks for its exit dialog.
#pragma once

#include <memory>

#include "engine/layer.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "game/framework/Heroine.h"
#include "game/framework/Screen.h"
#include "game/framework/ScreenVariants.h"

class HelloWorld : public framework::Screen {
  public:
    HelloWorld() : framework::Screen(variants::HelloWorld) {}

    [[nodiscard]] static std::unique_ptr<HelloWorld> create();
    [[nodiscard]] static std::unique_ptr<engine::Scene> createScene();

    bool init();

    // One-shot, 1 s after the build: the host's more-games page.
    void moreapp(float dt);
    // Loads the title art of the stored language (a row's "set_language" number).
    void lockopen(float dt);
    void Desc_clicked(engine::Node* sender);
    // One-shot, 1 s after the build: from now on the back key reaches this screen.
    void set_keypad_enable(float dt);

    engine::Sprite* background = nullptr;
    engine::Sprite* character = nullptr;
    // She blinks.
    framework::Heroine heroine;
    engine::Sprite* language_title = nullptr;
    engine::Sprite* play_button = nullptr;
    engine::ImageButton* description_button = nullptr;
    engine::Sprite* language_button = nullptr;

  protected:
    bool onTouchBegan(const engine::Touch& touch) override;

  private:
    // Creates language_title from languages::title_image(number).
    void load_title(int number);
};
