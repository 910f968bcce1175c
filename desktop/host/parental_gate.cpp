/*
 * Guards an action behind a question that needs reading or arithmetic. Asking stores the action
 * with a fresh question, typed digits gather in a buffer, and submitting compares them and closes
 * the gate before the action may run. A wrong answer or a cancel drops the action.
 */
#include "desktop/host/parental_gate.h"

#include <array>

namespace desktop {
namespace {

int pick(engine::RandomSource& random, int first, int last) {
    // Both ends are included: 6 to 9 takes the remainder by 4, giving 0 to 3. `last` must not be
    // below `first`.
    return first +
           static_cast<int>(random.next_u32() % static_cast<std::uint32_t>(last - first + 1));
}

std::string number_in_words(int n) {
    static constexpr std::array<const char*, 10> kUnits = {"",     "one", "two",   "three", "four",
                                                           "five", "six", "seven", "eight", "nine"};
    static constexpr std::array<const char*, 10> kTens = {
        "", "", "twenty", "thirty", "forty", "fifty", "sixty", "seventy", "eighty", "ninety"};
    // Meant for 21 to 99 without whole tens: 42 gives "forty-two", but 40 would end in a bare
    // hyphen.
    return std::string(kTens[n / 10]) + "-" + kUnits[n % 10];
}

enum class QuestionKind { multiply, subtract, words, count };

GateQuestion question_of_kind(QuestionKind kind, engine::RandomSource& random) {
    switch (kind) {
        case QuestionKind::multiply: {
            const int a = pick(random, 6, 9);
            const int b = pick(random, 6, 12);
            return {
                "Type the answer: " + std::to_string(a) + " \xC3\x97 " + std::to_string(b) + " = ?",
                a * b};
        }
        case QuestionKind::subtract: {
            const int a = pick(random, 52, 98);
            // At most 49 against at least 52, so the answer is 3 or more; a minus sign could not
            // be typed.
            const int b = pick(random, 13, 49);
            return {"Type the answer: " + std::to_string(a) + " \xE2\x88\x92 " + std::to_string(b) +
                        " = ?",
                    a - b};
        }
        default: {
            int n = pick(random, 21, 98);
            if (n % 10 == 0) {
                ++n;
            }
            return {"Type as digits: " + number_in_words(n), n};
        }
    }
}

}  // namespace

GateQuestion draw_gate_question(engine::RandomSource& random) {
    // `count` must stay last: the remainder then picks one of the kinds before it.
    const auto kind = static_cast<QuestionKind>(random.next_u32() %
                                                static_cast<std::uint32_t>(QuestionKind::count));
    return question_of_kind(kind, random);
}

void ParentalGate::ask(std::string action_label, std::function<void()> action) {
    GateQuestion next = draw_gate_question(random_);
    // A repeat would let a child learn one answer by watching; the question space is large
    // enough that a few draws always find another.
    for (int attempt = 0; attempt < 16 && next == question_; ++attempt) {
        next = draw_gate_question(random_);
    }
    if (next == question_) {
        // Switches to a kind with a different opening text, so the result cannot equal the last
        // question.
        next =
            question_of_kind(question_.text.starts_with("Type as digits") ? QuestionKind::multiply
                                                                          : QuestionKind::words,
                             random_);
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
    // Compared as text, so "056" does not match 56.
    const bool right = typed_ == std::to_string(question_.answer);
    // Taken out before cancel() clears it. Closing first lets the action ask a new question
    // without having it wiped afterwards.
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
    // The question is kept, so the next ask can avoid repeating it.
    open_ = false;
    action_ = nullptr;
    typed_.clear();
}

}  // namespace desktop
