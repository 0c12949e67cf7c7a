// Loading a Trimset file without building its whole document tree: the small
// top-level values are built as a tree, but each entry of the "variables"
// list is built alone and converted as soon as it closes, its storage reused
// by the next one.
#include "sis/host/trimset_json.h"

#include "json_input.h"

namespace sis::host {

using nlohmann::json;

namespace {

// Receives the parser's events (the library's SAX interface), each going to
// the top-level tree or, inside the "variables" list, to the entry being read.
class TrimsetBuilder {
 public:
  bool null() { return Value([](Dom& to) { return to.null(); }); }
  bool boolean(bool v) { return Value([&](Dom& to) { return to.boolean(v); }); }
  bool number_integer(json::number_integer_t v) { return Value([&](Dom& to) { return to.number_integer(v); }); }
  bool number_unsigned(json::number_unsigned_t v) { return Value([&](Dom& to) { return to.number_unsigned(v); }); }
  bool number_float(json::number_float_t v, const std::string& s) {
    return Value([&](Dom& to) { return to.number_float(v, s); });
  }
  bool string(std::string& v) { return Value([&](Dom& to) { return to.string(v); }); }
  bool binary(json::binary_t& v) { return Value([&](Dom& to) { return to.binary(v); }); }
  bool start_object(std::size_t n) { return Open([&](Dom& to) { return to.start_object(n); }); }
  bool end_object() { return Close([](Dom& to) { return to.end_object(); }); }
  bool start_array(std::size_t n) {
    if (depth_ == 1 && topKey_ == "variables") {
      // The list itself stays an empty placeholder in the tree.
      ++depth_;
      inList_ = true;
      return top_.start_array(0) && top_.end_array();
    }
    return Open([&](Dom& to) { return to.start_array(n); });
  }
  bool end_array() {
    if (inList_ && depth_ == 2) {
      --depth_;
      inList_ = false;
      return true;
    }
    return Close([](Dom& to) { return to.end_array(); });
  }
  bool key(std::string& k) {
    if (depth_ == 1) topKey_ = k;
    return To().key(k);
  }

  // The Trimset, once the whole text has been read.
  bool Finish(Trimset& out, std::string& error) { return ParseTrimset(topValue_, variables_, out, error); }

 private:
  using Dom = nlohmann::detail::json_sax_dom_parser<json>;

  Dom& To() { return inList_ ? entry_ : top_; }
  // An entry is complete when the list is the innermost level again.
  void EntryDone() {
    if (inList_ && depth_ == 2) variables_.Add(entryValue_);
  }
  template <class Event>
  bool Value(Event event) {
    if (!event(To())) return false;
    EntryDone();
    return true;
  }
  template <class Event>
  bool Open(Event event) {
    ++depth_;
    return event(To());
  }
  template <class Event>
  bool Close(Event event) {
    if (!event(To())) return false;
    --depth_;
    EntryDone();
    return true;
  }

  json topValue_, entryValue_;
  // A builder whose value is complete starts the next value afresh.
  Dom top_{topValue_, false}, entry_{entryValue_, false};
  size_t depth_ = 0;     // arrays and objects open
  std::string topKey_;   // the top-level object's latest key
  bool inList_ = false;  // inside the top-level "variables" list
  VariableEntries variables_;
};

}  // namespace

bool ParseTrimsetText(std::string_view text, Trimset& out, std::string& error) {
  TrimsetBuilder builder;
  return ParseJsonEvents(text, builder, error) && builder.Finish(out, error);
}

bool LoadTrimsetFile(const std::string& path, Trimset& out, std::string& error) {
  return ParseInputFile(path, error,
                        [&](std::string_view text, std::string& why) { return ParseTrimsetText(text, out, why); });
}

}  // namespace sis::host
