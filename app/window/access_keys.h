#pragma once
// Access keys of menu entries: the underlined character that chooses an entry
// of an open menu, written as '&' before it in the entry's caption ("&&" is a
// plain '&').

#include <span>
#include <string>
#include <vector>

// The captions of one menu level, each with an access key that no caption
// before it in `captions` has taken: the first letter or digit that starts a
// word (after a space) and is free, else the first free letter or digit
// anywhere, else none. Letters count without case; only ASCII letters and
// digits are keys. Every '&' already in a caption is doubled. The entries of a
// level are thus told apart in the order given: put those whose key should
// not depend on the others first. Cost: O(total length of the captions).
std::vector<std::string> WithAccessKeys(std::span<const std::string> captions);
