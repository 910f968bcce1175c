/*
 * Asks a question before running an action. ask() draws a question and keeps the action, type()
 * and erase() edit the digits, and submit() compares them and runs the action if they are right.
 * Each submitted answer, right or wrong, closes the gate, so another try needs a new ask().
 */
#include "shell/host/parental_gate.h"

namespace desktop {
namespace {

// Both ends are included: for 6 to 9 a draw of 10 gives 6 + 10 % 4 = 8. `last` must not be below
// `first`, or the divisor could become 0.
int pick(engine::RandomSource& random, int first, int last) {
    return first +
           static_cast<int>(random.next_u32() % static_cast<std::uint32_t>(last - first + 1));
}

GateQuestion question_of_kind(QuestionKind kind, engine::RandomSource& random,
                              const HostWords& words) {
    // Changing `kind` itself makes the question carry the kind really asked, which ask() uses when
    // it has to switch.
    if (kind == QuestionKind::words && words.numbers().empty()) {
        kind = QuestionKind::multiply;
    }
    switch (kind) {
        case QuestionKind::multiply: {
            const int a = pick(random, 6, 9);
            const int b = pick(random, 6, 12);
            return {words.get("ask_product", {{"a", std::to_string(a)}, {"b", std::to_string(b)}}),
                    a * b, kind};
        }
        case QuestionKind::subtract: {
            // The ranges do not overlap, so the answer lies between 52 - 49 = 3 and 98 - 13 = 85.
            // It must not be negative, since type() takes no minus sign.
            const int a = pick(random, 52, 98);
            const int b = pick(random, 13, 49);
            return {
                words.get("ask_difference", {{"a", std::to_string(a)}, {"b", std::to_string(b)}}),
                a - b, kind};
        }
        default: {
            const auto& numbers = words.numbers();
            const auto& [value, text] = numbers[static_cast<std::size_t>(
                pick(random, 0, static_cast<int>(numbers.size()) - 1))];
            return {words.get("ask_words", {{"words", text}}), value, kind};
        }
    }
}

}  // namespace

GateQuestion draw_gate_question(engine::RandomSource& random, const HostWords& words) {
    const auto kind = static_cast<QuestionKind>(random.next_u32() %
                                                static_cast<std::uint32_t>(QuestionKind::count));
    return question_of_kind(kind, random, words);
}

void ParentalGate::ask(std::string action_label, std::function<void()> action,
                       const HostWords& words) {
    GateQuestion next = draw_gate_question(random_, words);
    // A repeat would let a child learn one answer by watching; the question space is large
    // enough that a few draws always find another.
    for (int attempt = 0; attempt < 16 && next == question_; ++attempt) {
        next = draw_gate_question(random_, words);
    }
    if (next == question_) {
        // Reached when all 16 redraws repeat the last question, as with a source that keeps
        // returning one value; another kind is then requested.
        next = question_of_kind(
            question_.kind == QuestionKind::words ? QuestionKind::multiply : QuestionKind::words,
            random_, words);
    }
    question_ = std::move(next);
    label_ = std::move(action_label);
    action_ = std::move(action);
    typed_.clear();
    open_ = true;
}

void ParentalGate::type(char c) {
    if (open_ && c >= '0' && c <= '9' && typed_.size() < kMaxDigits) {
        typed_ += c;
    }
}

void ParentalGate::erase() {
    if (!typed_.empty()) {
        typed_.pop_back();
    }
}

ParentalGate::Outcome ParentalGate::submit() {
    if (!open_ || typed_.empty()) {
        return Outcome::incomplete;
    }
    // Compared as text, so "042" does not pass for 42.
    const bool right = typed_ == std::to_string(question_.answer);
    // Taken out first because cancel() clears it. The gate is closed before the action runs, so an
    // action that calls ask() again keeps its new question open.
    auto action = std::move(action_);
    cancel();
    if (!right) {
        return Outcome::failed;
    }
    if (action) {
        action();
    }
    return Outcome::passed;
}

void ParentalGate::cancel() {
    // question_ is kept, so the next ask() can still avoid repeating it.
    open_ = false;
    action_ = nullptr;
    typed_.clear();
}

}  // namespace desktop
