// The functions of browser_library.js, as the C++ side of the backend calls them.
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" {

void qw_canvas_begin(int target, double design_w, double design_h, int r, int g, int b, int a);
// The page's canvas drawn on as it is, for a frame drawn in parts.
void qw_canvas_keep(double design_w, double design_h, int r, int g, int b, int a);
// Clips the page's canvas to the design points (x, y, w, h), widened to whole pixels, and fills
// that with the colour of qw_canvas_keep; `reach` receives, in design points, the box whose
// drawings can reach into the clip. qw_canvas_unclip() ends the clip.
void qw_canvas_clip(double x, double y, double w, double h, float* reach);
void qw_canvas_unclip();
void qw_draw_image(int id, double a, double b, double c, double d, double tx, double ty, double w,
                   double h, int opacity);
void qw_draw_rect(double a, double b, double c, double d, double tx, double ty, double w, double h,
                  int r, int g, int bl, int al);
void qw_draw_text(const char* text, double size, int r, int g, int b, int h_align, int v_align,
                  double a, double bb, double c, double d, double tx, double ty, double w, double h,
                  int opacity);
void qw_draw_particle(int id, double x, double y, double size, double rotation, int r, int g, int b,
                      int a, int additive);
void qw_snapshot(const char* name);
// The photo canvas as a PNG written to `path` of the file system; 0 when it cannot be.
int qw_photo_save(const char* path);

int qw_image_placeholder(int shape, int r, int g, int b, int a, const char* label, int w, int h);
int qw_image_checker(int w, int h);
// Takes a length because encoded bytes can hold zeros, which would end a C string early.
int qw_image_encoded(const std::uint8_t* bytes, std::size_t length, const char* mime);
void qw_image_words(int id, const char* text, const char* language, int x, int y, int w, int h,
                    int r, int g, int b, int width, int height);
int qw_image_state(int id);
int qw_images_pending();

void qw_measure_text(const char* text, double size, float* out);

int qw_sound_load(const std::uint8_t* bytes, std::size_t length);
int qw_sound_pcm(const std::int16_t* samples, std::size_t count, int rate);
void qw_music_play(int id, int loop);
void qw_music_resume();
void qw_volumes(double music, double effects, double voice);
void qw_effect_play(int id, int loop, int plays_out);
void qw_voice_play(int id);
void qw_effects_stop(float fade_seconds);
void qw_audio_hidden(int hidden);

int qw_store_get(const char* key, int* out);
int qw_store_set(const char* key, int value);

void qw_language(char* out, int capacity);
}
