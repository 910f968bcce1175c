// The parental gate in front of everything that would take the player out of the game (share,
// rate, more games, the game links): an adult-level question answered by typing digits, asked
// in the game's language. A young child can neither multiply 7 × 8 nor read "seventy-six",
// so the action behind the gate is safe.
//
// Every ask draws a new question from the random source, never the same as the one before.
// A wrong answer closes the gate without running the action; the child cannot keep guessing
// at one question.
#pragma once

#include <functional>
#include <string>

#include "engine/services.h"
#include "shell/host/host_words.h"

namespace desktop {

enum class QuestionKind { multiply, subtract, words, count };

struct GateQuestion {
    std::string text;  // "Type the answer: 7 × 8 = ?"
    int answer = 0;
    QuestionKind kind = QuestionKind::multiply;
    bool operator==(const GateQuestion&) const = default;
};

// A question in the language of `words` (a number in words only when its table has some).
[[nodiscard]] GateQuestion draw_gate_question(engine::RandomSource& random, const HostWords& words);

class ParentalGate {
  public:
    enum class Outcome { passed, failed, incomplete };

    // `random` must outlive the gate.
    explicit ParentalGate(engine::RandomSource& random) : random_(random) {}

    // Opens the gate for `action` with a new question in the language of `words`; an open gate
    // is replaced (its action does not run).
    void ask(std::string action_label, std::function<void()> action, const HostWords& words);
    [[nodiscard]] bool is_open() const { return open_; }
    [[nodiscard]] const GateQuestion& question() const { return question_; }
    [[nodiscard]] const std::string& action_label() const { return label_; }
    [[nodiscard]] const std::string& typed() const { return typed_; }

    // Digits only; anything else and digits past kMaxDigits are ignored.
    void type(char c);
    void erase();
    // passed: the gate closes and the action runs; failed: it closes and nothing runs;
    // incomplete: nothing typed yet, the gate stays open.
    Outcome submit();
    void cancel();

    static constexpr std::size_t kMaxDigits = 4;

  private:
    engine::RandomSource& random_;
    bool open_ = false;
    GateQuestion question_;
    std::string label_;
    std::string typed_;
    std::function<void()> action_;
};

}  // namespace desktop
