// The base token: construction, text buffers from malloc, changing the value, and
// the conversions to integer, real and text.
#include "script/values/token.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "platform/log.h"
#include "script/values/listevar.h"
#include "script/values/vecteur.h"

namespace {

// Capacity of a new text buffer for n characters.
std::uint32_t text_capacity(std::size_t n) {
    // Too large a request ends the run with the message of a failed allocation, before n plus the
    // slack could pass the 32-bit range.
    if (n > std::numeric_limits<std::uint32_t>::max() - 2 * token::kTextSlack)
        fin("token::TKgetmain:: échec, taille demandée = %lu", static_cast<unsigned long>(n));
    // Up to 71 characters get 71; longer texts get 71 on top: n = 10 gives 71, n = 100 gives 171.
    // TKgetmain adds the terminator's byte.
    return n < token::kTextSlack + 1 ? token::kTextSlack : std::uint32_t(n) + token::kTextSlack;
}

// A real written with six decimals, as "%lf" does but whatever the process's locale;
// a number too long for the print buffer is written in its shortest exact form.
void format_real(char* out, std::size_t size, double value) {
    // The last byte is kept for the terminator. 1.5 prints "1.500000"; a value such as 1e300,
    // whose fixed form does not fit, falls back to the shortest form.
    std::to_chars_result written = std::to_chars(out, out + size - 1, value, std::chars_format::fixed, 6);
    if (written.ec != std::errc()) written = std::to_chars(out, out + size - 1, value);
    *written.ptr = '\0';
}

// The leading real of a text, read as strtod does but whatever the locale.
double parse_real(const char* text) {
    while (*text == ' ' || (*text >= '\t' && *text <= '\r')) ++text;
    // The sign is taken here because from_chars does not accept a leading plus; " -2.5x" gives
    // -2.5, and a text with no number gives 0, since a failed from_chars leaves value untouched.
    bool negative = *text == '-';
    if (*text == '+' || *text == '-') ++text;
    double value = 0;
    std::from_chars(text, text + std::strlen(text), value, std::chars_format::general);
    return negative ? -value : value;
}

// Truncation toward zero, saturated at the ends of the 64-bit range.
std::int64_t truncate_real(double value) {
    if (std::isnan(value)) return 0;
    // The literal rounds to 2^63, one past the largest int64, so >= catches every double the cast
    // could not represent; 2.9 gives 2 and -2.9 gives -2.
    if (value >= 9223372036854775807.0) return std::numeric_limits<std::int64_t>::max();
    if (value <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(value);
}

}  // namespace

token::token(std::string_view text, std::uint8_t code) : code_(code) { copy_text(text); }

token::token(std::int64_t value, std::uint8_t code) : kind_(Kind::integer), code_(code) { value_.integer = value; }

token::token(double value) : kind_(Kind::real) { value_.real = value; }

token::token(LXOperateurBase* entry, std::uint8_t code) : kind_(Kind::entry), code_(code) { value_.entry = entry; }

token::token(variable* var, std::uint8_t code) : kind_(Kind::variable), code_(code) { value_.var = var; }

token::token(listevar* table) : kind_(Kind::table) { value_.table = table; }

token::token(const token* source, std::uint8_t code) {
    // Codes tkpt and jump keep a pointer to source without copying anything; release frees nothing
    // for a reference.
    if (code == tkcode::tkpt || code == tkcode::jump) {
        kind_ = Kind::reference;
        code_ = code;
        value_.ref = const_cast<token*>(source);
        return;
    }
    init(source, code);
}

token::~token() {
    release();
    // The chain after this token is destroyed one token at a time, so that a long
    // instruction list does not recurse once per element.
    token* rest = next;
    next = nullptr;
    while (rest != nullptr) {
        token* after = rest->next;
        // Each token is detached before its delete, so its own destructor finds an empty chain and
        // the loop stays flat.
        rest->next = nullptr;
        delete rest;
        rest = after;
    }
}

char* token::TKgetmain(std::size_t size) const {
    auto* buffer = static_cast<char*>(std::malloc(size + 1));
    if (buffer == nullptr) fin("token::TKgetmain:: échec, taille demandée = %lu", static_cast<unsigned long>(size));
    return buffer;
}

void token::TKfreemain(char*& buffer) const {
    std::free(buffer);
    buffer = nullptr;
}

void token::release() {
    // A text with capacity 0 is borrowed and is not freed.
    if (kind_ == Kind::text && capacity_ > 0) {
        TKfreemain(value_.text);
    } else if (kind_ == Kind::list) {
        delete value_.list;
    }
    if (print_ != nullptr) TKfreemain(print_);
    // Clearing the union and counts leaves a valid token of kind none, so release can safely run
    // again, as the destructor does.
    value_ = {};
    capacity_ = 0;
    length_ = 0;
    kind_ = Kind::none;
}

char* token::print_buffer() const {
    // kPrintSize - 1 bytes plus the terminator's byte give the 72 bytes that the snprintf calls
    // are told about.
    if (print_ == nullptr) print_ = TKgetmain(kPrintSize - 1);
    return print_;
}

std::size_t token::text_length() const {
    if (kind_ != Kind::text) return 0;
    return capacity_ != 0 ? length_ : std::strlen(value_.text);
}

void token::copy_text(std::string_view text) {
    std::size_t n = text.size();
    // An owned buffer big enough is reused; memmove because text may view this token's own buffer.
    // The print buffer is given back.
    if (kind_ == Kind::text && capacity_ != 0 && capacity_ >= n) {
        if (n != 0) std::memmove(value_.text, text.data(), n);
        value_.text[n] = '\0';
        length_ = std::uint32_t(n);
        if (print_ != nullptr) TKfreemain(print_);
        return;
    }
    std::uint32_t capacity = text_capacity(n);
    char* buffer = TKgetmain(capacity);
    if (n != 0) std::memcpy(buffer, text.data(), n);  // an empty view may have no data
    buffer[n] = '\0';
    release();  // after the copy: `text` may be this token's own text
    value_.text = buffer;
    capacity_ = capacity;
    length_ = std::uint32_t(n);
    kind_ = Kind::text;
}

// The value of `source` shared (numbers, variables, tables, entries, references).
void token::take_value(const token* source) {
    release();
    // The union is copied as it is, so both tokens point to the same variable, table, entry or
    // referenced token; capacity_ stays 0, as release left it.
    value_ = source->value_;
    kind_ = source->kind_;
}

void token::init(const token* source, std::uint8_t code) {
    // Copying a token into itself only changes the code, since releasing first would destroy the
    // value to copy.
    if (source == this) {
        if (code != 0) code_ = code;
        return;
    }
    source->tfcheck();
    std::uint8_t newCode = code != 0 ? code : source->code_;
    if (source->kind_ == Kind::text) {
        copy_text(std::string_view(source->value_.text, source->text_length()));
    } else if (source->kind_ == Kind::list) {
        // The copy lives in the source list's heap and is made before release, which deletes this
        // token's own list.
        vecteur* copy = copy_list(source->value_.list->heap(), source->value_.list);
        release();
        value_.list = copy;
        kind_ = Kind::list;
    } else {
        take_value(source);
    }
    code_ = newCode;
}

const char* token::get_zavcode(char* buffer, int size) const {
    if (size <= 0) return buffer;
    const char* text = get_string2();
    std::snprintf(buffer, std::size_t(size), "%s", text != nullptr ? text : "");
    return buffer;
}

ZAVhandler token::get_fonc() const { return kind_ == Kind::entry && value_.entry ? value_.entry->handler : nullptr; }

std::int64_t token::get_long() const {
    switch (kind_) {
        case Kind::text:
            // Text is read as a decimal integer from its start; "12abc" gives 12, and a text that
            // does not begin with a number gives 0.
            return std::strtoll(value_.text, nullptr, 10);
        case Kind::integer:
            return value_.integer;
        case Kind::real:
            return truncate_real(value_.real);
        default:
            return 0;
    }
}

double token::get_double() const {
    switch (kind_) {
        case Kind::text:
            return parse_real(value_.text);
        case Kind::integer:
            return static_cast<double>(value_.integer);
        case Kind::real:
            return value_.real;
        default:
            return 0;
    }
}

const char* token::get_string() const {
    switch (kind_) {
        case Kind::none:
            return nullptr;
        case Kind::text:
            return value_.text;
        case Kind::integer:
            // A hex-coded integer prints as "#" and uppercase digits: 255 gives "#FF".
            std::snprintf(print_buffer(), kPrintSize, code_ == tkcode::hex ? "#%llX" : "%lld",
                          static_cast<long long>(value_.integer));
            return print_;
        case Kind::real:
            format_real(print_buffer(), kPrintSize, value_.real);
            return print_;
        case Kind::list:
            return value_.list->get_string();
        case Kind::variable:
            return value_.var->get_name();
        case Kind::reference:
            // A reference prints as "@" and the number of the token it points to, or 0 for a null
            // reference.
            std::snprintf(print_buffer(), kPrintSize, "@ %i", value_.ref ? value_.ref->get_numtoken() : 0);
            return print_;
        case Kind::table:
            return "LISTVAR";
        case Kind::entry:
            return value_.entry && value_.entry->name ? value_.entry->name : "";
    }
    return nullptr;
}

const char* token::get_string2() const {
    // Only texts coded cte or ctec are quoted; every other value prints as get_string does.
    if (kind_ != Kind::text || (code_ != tkcode::cte && code_ != tkcode::ctec)) return get_string();
    // The quoted form holds in the print buffer: 69 characters between the quotes.
    std::snprintf(print_buffer(), kPrintSize, "\"%.*s\"", int(kPrintSize) - 3, value_.text);
    return print_;
}

void token::set_double(double value) {
    release();
    value_.real = value;
    kind_ = Kind::real;
    code_ = 0;
}

void token::set_string(const char* text, std::size_t length) {
    // A zero length means up to the terminator, so passing length 0 for an empty prefix of a
    // longer text copies the whole text.
    set_string(std::string_view(text, length != 0 ? length : std::strlen(text)));
}

void token::set_string(std::string_view text) {
    copy_text(text);
    code_ = 0;
}

void token::set_vecteur(vecteur* list) {
    // Setting the list the token already holds must not go through release, which would delete it.
    if (kind_ == Kind::list && value_.list == list) return;
    release();
    value_.list = list;
    kind_ = Kind::list;
    code_ = tkcode::list;
}

void token::add_string(std::string_view text) {
    std::string_view head;
    // The current value's text form is the head of the result; for a number it lives in the print
    // buffer, which release frees, so it is copied before release below.
    if (kind_ == Kind::text) {
        head = std::string_view(value_.text, text_length());
    } else if (const char* current = get_string()) {
        head = current;
    }
    std::size_t n = head.size() + text.size();
    if (kind_ == Kind::text && capacity_ != 0 && capacity_ >= n) {
        std::memmove(value_.text + head.size(), text.data(), text.size());
        value_.text[n] = '\0';
        length_ = std::uint32_t(n);
        if (print_ != nullptr) TKfreemain(print_);
    } else {
        // Example: capacity 100 and n = 120 give text_capacity 191, less than 200, so the buffer
        // takes 200.
        std::uint32_t capacity = text_capacity(n);
        // A text that keeps growing at its end doubles its buffer, so that a long
        // run of appends copies each character a bounded number of times.
        if (kind_ == Kind::text && capacity_ != 0 && capacity < std::uint64_t(capacity_) * 2 &&
            std::uint64_t(capacity_) * 2 <= std::numeric_limits<std::uint32_t>::max() - 2 * kTextSlack)
            capacity = capacity_ * 2;
        char* buffer = TKgetmain(capacity);
        if (!head.empty()) std::memcpy(buffer, head.data(), head.size());
        if (!text.empty()) std::memcpy(buffer + head.size(), text.data(), text.size());
        buffer[n] = '\0';
        release();
        value_.text = buffer;
        capacity_ = capacity;
        length_ = std::uint32_t(n);
        kind_ = Kind::text;
    }
    code_ = 0;
}

void token::multiplie(int count, std::string_view text) {
    // A negative count ends the run, naming the count and the text.
    if (count < 0) {
        std::string shown(text);
        fin("(%d * %s) interdit, multiplieur négatif", count, shown.c_str());
    }
    std::size_t n = text.size();
    // The total must fit in 32 bits: a count above UINT32_MAX / n is refused before n * count is
    // formed.
    if (n != 0 && std::size_t(count) > std::numeric_limits<std::uint32_t>::max() / n)
        fin("token::TKgetmain:: échec, taille demandée = %lu", static_cast<unsigned long>(n) * unsigned(count));
    std::size_t total = n * std::size_t(count);
    std::uint32_t capacity = text_capacity(total);
    char* buffer = TKgetmain(capacity);
    // Three copies of "ab" give "ababab"; a count of 0 gives an empty text in a 71-character
    // buffer. The buffer is filled before release, since text may be this token's own.
    for (int i = 0; i < count; ++i) std::memcpy(buffer + std::size_t(i) * n, text.data(), n);
    buffer[total] = '\0';
    release();
    value_.text = buffer;
    capacity_ = capacity;
    length_ = std::uint32_t(total);
    kind_ = Kind::text;
    code_ = 0;
}

const char* token::set_dump(const char* text, int number) {
    std::snprintf(print_buffer(), kPrintSize, "%s::%d", text != nullptr ? text : "", number);
    return print_;
}

variable* token::add_var(listevar* locals, listevar* globals) const {
    // A variable token answers its variable directly; any other value is looked up by its text
    // form.
    if (kind_ == Kind::variable) return value_.var;
    const char* name = get_string();
    if (name == nullptr || *name == '\0') return nullptr;
    // "_x" goes to globals and "x" to locals; a missing table gives null.
    listevar* table = name[0] == '_' ? globals : locals;
    return table != nullptr ? table->addvar(name) : nullptr;
}
