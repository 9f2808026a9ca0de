// Any bytes from the terminal through the key decoder, all at once and in reads of varying
// length: both give the same keys, and every key is a character or a NUL and one scan code.
// A paste that does not end gives no control character and no extended key, and no more than
// its limit of characters, and after its silence an Esc is the Esc key; what is held stays one
// key's bytes, and the work linear.
//
// Input: the bytes as the terminal sent them.

#include <cstdint>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <deque>
#include <string>
#include <string_view>

#include "terminal/key_decoder.h"

namespace {

[[noreturn]] void fault(const char* what, std::string_view detail = {}) {
  std::fprintf(stderr, "key_decoder_fuzz: %s [%.*s]\n", what, static_cast<int>(detail.size()), detail.data());
  std::abort();
}

// The keys of the bytes in reads whose lengths come from a generator seeded by the input.
// What is held between reads is never more than one key's bytes.
std::deque<std::string> decoded_in_reads(std::string_view bytes, std::uint32_t seed) {
  KeyDecoder decoder;
  std::deque<std::string> keys;
  while (!bytes.empty()) {
    seed = seed * 1103515245u + 12345u;
    std::size_t n = std::min<std::size_t>(bytes.size(), 1 + (seed >> 16) % 9);
    decode_keys(decoder, bytes.substr(0, n), keys);
    if (decoder.held.size() > longest_sequence) fault("more held than one key's bytes", decoder.held);
    bytes.remove_prefix(n);
  }
  end_held_keys(decoder, keys);
  return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  KeyDecoder decoder;
  std::deque<std::string> keys;
  decode_keys(decoder, bytes, keys);
  end_held_keys(decoder, keys);
  if (keys_held(decoder)) fault("bytes held after the escape delay", decoder.held);
  for (const std::string& key : keys) {
    if (key.empty() || key.size() > 2) fault("a key that is neither a character nor an extended key", key);
    if ((key.size() == 2) != (key[0] == '\0')) fault("an extended key without its NUL, or a NUL alone", key);
  }
  if (decoded_in_reads(bytes, static_cast<std::uint32_t>(size)) != keys) fault("reads of other lengths gave other keys");

  // A paste of the same bytes: printable characters only, and keys again after its end.
  KeyDecoder pasting;
  std::deque<std::string> pasted;
  decode_keys(pasting, "\x1b[200~", pasted);
  decode_keys(pasting, bytes, pasted);
  bool may_end = bytes.find("\x1b[201~") != std::string_view::npos;
  for (const std::string& key : pasted)
    if (!may_end && static_cast<unsigned char>(key[0]) < 32) fault("a control key from inside a paste", key);
  if (!may_end && pasted.size() > paste_limit) fault("more typed from a paste than its limit");
  // A second with no byte, whether a paste is open or not: an Esc typed then is the Esc key.
  if (paste_open(pasting))
    end_paste(pasting);
  else
    end_held_keys(pasting, pasted);
  pasted.clear();
  decode_keys(pasting, "\x1b", pasted);
  end_held_keys(pasting, pasted);
  if (pasted.size() != 1 || pasted.front() != "\x1b") fault("no Esc key after a paste's silence");
  // Each byte is looked at a few times at most, however the bytes are laid out.
  if (decoder.work > 3 * bytes.size()) fault("decoding not linear in the bytes");
  return 0;
}
