#include "content/generate/generator.h"

Output MakeTga(Archive archive, const std::string& name, const Canvas& canvas, Keying keying,
               TgaFormat format) {
  return Output{archive, name, EncodeTga(Quantize(canvas, keying), format)};
}
