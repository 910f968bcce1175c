// The photo album, opened from the activity selection: the photos of her looks as a grid of
// polaroid cards, newest first. A tap on a card shows it large over a dimmed album, with a share
// button for grown-ups (the backend asks its grown-ups' question before the photo leaves the
// game); a tap beside them, or the back key, closes it again. The back button and the back key
// on the grid return to the activity selection.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/layer.h"
#include "engine/sprite.h"
#include "game/framework/Screen.h"
#include "game/framework/ScreenVariants.h"

class Album_Screen : public framework::Screen {
  public:
    // Five columns of five rows hold the whole album.
    static constexpr int kColumns = 5;

    Album_Screen() : framework::Screen(variants::Album_Screen) {}

    [[nodiscard]] static std::unique_ptr<Album_Screen> create();
    [[nodiscard]] static std::unique_ptr<engine::Scene> createScene();

    bool init();

    engine::Sprite* background = nullptr;
    engine::Sprite* back_button = nullptr;
    // The cards of the grid, in the album's order, and the photo each shows.
    std::vector<engine::Node*> cards;
    std::vector<std::string> photos;
    // The large view: the dimmed album and the card over it; null when closed.
    engine::ColorLayer* large_backdrop = nullptr;
    engine::Node* large_card = nullptr;
    engine::Sprite* share_button = nullptr;
    std::string large_photo;

  protected:
    bool onTouchBegan(const engine::Touch& touch) override;
    void onKeyReleased(int key_code) override;

  private:
    void show_large(std::size_t k);
    void close_large();
};
