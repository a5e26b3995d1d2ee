#include "gmime_mail.h"

namespace mailparts {

GMimeParserOptions* ParserOptions() {
    static GMimeParserOptions* const options = [] {
        g_mime_init();
        GMimeParserOptions* made = g_mime_parser_options_new();
        // Unencoded 8-bit names: UTF-8, else EUC-JP, else Microsoft's Shift_JIS
        // (EUC-JP first: its bytes would pass as Shift_JIS half-width kana).
        const char* charsets[] = {"UTF-8", "EUC-JP", "CP932", nullptr};
        g_mime_parser_options_set_fallback_charsets(made, charsets);
        return made;
    }();
    return options;
}

ParsedMail::ParsedMail(std::string_view bytes) {
    GMimeParserOptions* options = ParserOptions();
    // The array only lends the bytes: neither it nor the stream frees them.
    array_ = g_byte_array_new_take(reinterpret_cast<guint8*>(const_cast<char*>(bytes.data())), bytes.size());
    stream_.reset(g_mime_stream_mem_new_with_byte_array(array_));
    g_mime_stream_mem_set_owner(GMIME_STREAM_MEM(stream_.get()), FALSE);
    Owned<GMimeParser> parser(g_mime_parser_new_with_stream(stream_.get()));
    g_mime_parser_set_format(parser.get(), GMIME_FORMAT_MESSAGE);
    message_.reset(g_mime_parser_construct_message(parser.get(), options));
}

ParsedMail::~ParsedMail() {
    message_.reset();
    stream_.reset();
    guint8* const lent = g_byte_array_free(array_, FALSE);
    static_cast<void>(lent);
}

}  // namespace mailparts
