// placeholder while the library is written
#include "pdfassembly/convert.h"
namespace pdfassembly {
TConvertResult ConvertJpegsToPdf(const std::vector<std::string>&, const std::string&) { return crWriteFailed; }
}
