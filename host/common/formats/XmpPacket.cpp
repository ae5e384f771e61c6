/*
 * Writes the scan's facts as the text of an XMP packet, one element for each fact in the order
 * given.
 */
#include "XmpPacket.h"

namespace {

// Looks at each source character once, so the ampersand of an inserted entity is not escaped
// again. Quotes stay, since the values stand between tags, not in attributes.
std::string escaped(const std::string& text) {
  std::string xml;
  for (const char c : text) {
    if (c == '&') {
      xml += "&amp;";
    } else if (c == '<') {
      xml += "&lt;";
    } else if (c == '>') {
      xml += "&gt;";
    } else {
      xml += c;
    }
  }
  return xml;
}

}  // namespace

std::string xmpPacket(const std::vector<ScanFact>& facts) {
  if (facts.empty()) return {};
  std::string xmp =
      "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
      "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
      " <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
      "  <rdf:Description rdf:about=\"\" xmlns:photocd=\"" +
      std::string(kPhotoCdNamespace) + "\">\n";
  // Keys go in unescaped, so they have to be valid XML names.
  for (const ScanFact& fact : facts)
    xmp += std::string("   <photocd:") + fact.key + ">" + escaped(fact.value) + "</photocd:" + fact.key + ">\n";
  return xmp + "  </rdf:Description>\n </rdf:RDF>\n</x:xmpmeta>\n<?xpacket end=\"r\"?>";
}
