#include "mail_body.h"

#include "get_qib.h"
#include "messages.h"

std::vector<std::string> MailBodyLines(const std::string& filePath) {
    TGetQib reader;
    reader.HeaderOnly = false;
    reader.LoadFromFile(filePath);
    if (reader.Count() == 0) return {messages::NoBody()};
    return reader.Lines();
}
