// The value of the script language: a token of one of nine kinds (none, text,
// integer, real, list, variable, reference, variable table, catalogue entry), its
// conversions to integer, real and text, and the comparisons between values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

class vecteur;
class variable;
class listevar;
class stack;
class ZAVThread;

struct LXOperateurBase;

// The handler of a catalogue entry: runs on the script thread with its operand
// stack and current variable table; `self` is the entry called (list variants
// reach their base through it). A plain function, so that the front end can
// name one without knowing the thread.
using ZAVhandler = void (*)(ZAVThread& thread, stack* operands, listevar* variables, const LXOperateurBase& self);

// A catalogue entry as values see it: the name a value of that kind prints and the
// handler it runs. The catalogue's own entry record derives from it.
struct LXOperateurBase {
    const char* name = nullptr;
    ZAVhandler handler = nullptr;
};

// Codes a token carries in its code byte that values give a meaning to. The code
// byte holds a lexical class or an instruction kind; the full list of names
// belongs to the lexer and the code generator.
namespace tkcode {
inline constexpr std::uint8_t nul = 0;
inline constexpr std::uint8_t hex = 8;    // integer shown in hexadecimal
inline constexpr std::uint8_t cte = 57;   // constant, private copy
inline constexpr std::uint8_t adv = 60;   // global variable as a reference
inline constexpr std::uint8_t tkpt = 63;  // reference to a token (program position)
inline constexpr std::uint8_t jump = 64;  // "goto": reference to an instruction
inline constexpr std::uint8_t thr = 72;   // pending result of a thread function
inline constexpr std::uint8_t ctec = 76;  // constant, borrowed
inline constexpr std::uint8_t advc = 79;  // global variable as a read-only reference
inline constexpr std::uint8_t list = 81;  // list operand
}  // namespace tkcode

class token {
public:
    enum class Kind : std::uint8_t {
        none = 0,
        text = 1,
        integer = 2,
        real = 3,
        list = 4,
        variable = 5,
        reference = 6,
        table = 7,
        entry = 8,
    };

    // Text buffers hold 71 characters at least; longer texts get 71 bytes of slack,
    // and a text that grows by appending at least doubles its buffer.
    static constexpr std::uint32_t kTextSlack = 71;
    // Size of the print buffer in which numbers and references are formatted.
    static constexpr std::uint32_t kPrintSize = 72;

    token() = default;
    token(std::string_view text, std::uint8_t code);  // owned copy of the text
    token(std::int64_t value, std::uint8_t code);
    explicit token(double value);
    token(LXOperateurBase* entry, std::uint8_t code);
    token(variable* var, std::uint8_t code);
    explicit token(listevar* table);
    // A copy of `source`; codes 63 and 64 make a reference to `source` instead.
    token(const token* source, std::uint8_t code);
    virtual ~token();

    token(const token&) = delete;
    token& operator=(const token&) = delete;

    // Virtual operations, in the order of the value's dispatch table.
    virtual char* TKgetmain(std::size_t size) const;  // a buffer of size + 1 bytes
    virtual void TKfreemain(char*& buffer) const;
    // Takes a copy of `source`'s value: texts copied, other values shared; a base
    // token copies a list into the list's own heap. A nonzero code replaces the code.
    virtual void init(const token* source, std::uint8_t code);
    virtual const char* get_zavcode(char* buffer, int size) const;
    virtual int get_numtoken() const { return 0; }
    virtual int get_ligne() const { return 0; }
    virtual const char* get_src() const { return nullptr; }
    virtual int get_flagc(int) const { return 0; }
    virtual void tfcheck() const {}  // waits for a pending value
    virtual int get_Tidto() const { return 0; }

    Kind kind() const { return kind_; }
    std::uint8_t code() const { return code_; }
    void set_code(std::uint8_t code) { code_ = code; }
    std::uint32_t capacity() const { return capacity_; }

    // Conversions.
    std::int64_t get_long() const;
    // The value of an integer token as it is (no conversion).
    std::int64_t integer_value() const { return value_.integer; }
    double get_double() const;
    const char* get_string() const;   // null for none
    const char* get_string2() const;  // for dumps: constants between double quotes
    vecteur* get_vecteur() const { return kind_ == Kind::list ? value_.list : nullptr; }
    variable* get_variable() const { return kind_ == Kind::variable ? value_.var : nullptr; }
    token* get_ref() const { return kind_ == Kind::reference ? value_.ref : nullptr; }
    listevar* get_listevar() const { return kind_ == Kind::table ? value_.table : nullptr; }
    LXOperateurBase* get_oper() const { return kind_ == Kind::entry ? value_.entry : nullptr; }
    ZAVhandler get_fonc() const;

    // Changing the value releases what the token owned first.
    void set_long(std::int64_t value, std::uint8_t code) {
        // Only texts, lists and a printed form own anything to release.
        if (kind_ == Kind::text || kind_ == Kind::list || print_ != nullptr) release();
        value_.integer = value;
        kind_ = Kind::integer;
        code_ = code;
    }
    void set_double(double value);
    void set_string(const char* text, std::size_t length);  // length 0: up to the terminator
    void set_string(std::string_view text);
    void set_vecteur(vecteur* list);  // the token takes the list
    void add_string(std::string_view text);
    void multiplie(int count, std::string_view text);
    const char* set_dump(const char* text, int number);  // "%s::%d" into the print buffer
    void release();                                      // back to kind none

    // Comparisons; the orders end the run on kinds that cannot be ordered.
    bool egal(const token* other) const;
    bool different(const token* other) const;
    bool superieur(const token* other) const;
    bool inferieur(const token* other) const;
    bool supegal(const token* other) const;
    bool infegal(const token* other) const;

    // The variable this token names, found or created: names beginning with "_" in
    // `globals`, others in `locals`.
    variable* add_var(listevar* locals, listevar* globals) const;

    // Link of the chains (`liste`, `pile`): a token owns the tokens after it.
    token* next = nullptr;

protected:
    // Number of characters before the terminator of the current text, or 0; kept
    // for an owned buffer, counted for a borrowed one.
    std::size_t text_length() const;
    // The print buffer, allocated on first use.
    char* print_buffer() const;
    void copy_text(std::string_view text);
    void take_value(const token* source);

    union Value {
        char* text;
        std::int64_t integer;
        double real;
        vecteur* list;
        variable* var;
        token* ref;
        listevar* table;
        LXOperateurBase* entry;
    };
    Value value_{};
    std::uint32_t capacity_ = 0;  // owned text buffer size without terminator; 0: borrowed
    std::uint32_t length_ = 0;    // characters of an owned text buffer
    Kind kind_ = Kind::none;
    std::uint8_t code_ = 0;
    mutable char* print_ = nullptr;
};
