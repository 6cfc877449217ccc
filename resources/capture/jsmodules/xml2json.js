// Turns XML text into an object: comments, processing instructions and white space between tags
// are dropped, attributes become child elements (a text beside them goes under "_@ttribute"),
// and a name that repeats becomes a list of its values in order.

function clean(xml) {
    return String(xml)
        .replace(/<!--[\s\S]*?-->/g, "")
        .replace(/[\n\t\r]/g, "")
        .replace(/[ \t]+</g, "<")
        .replace(/>[ \t]+/g, ">")
        .replace(/<\?[\s\S]*?\?>/g, "");
}

function attributeElements(attributes) {
    var result = "";
    var pattern = /([^\s=]+)\s*=\s*("([^"]*)"|'([^']*)')/g;
    var match;
    while ((match = pattern.exec(attributes)) !== null) {
        var value = match[3] !== undefined ? match[3] : match[4];
        result += "<" + match[1] + ">" + value + "</" + match[1] + ">";
    }
    return result;
}

function rewriteAttributes(xml) {
    var tag = /<([^\s<>\/!?]+)(\s+[^<>]*?[^\s\/<>])?\s*(\/?)>/g;
    return xml.replace(tag, function (whole, name, attributes, selfClosing, offset, text) {
        var children = attributes ? attributeElements(attributes) : "";
        if (selfClosing)
            return "<" + name + ">" + children + "</" + name + ">";
        if (!children)
            return whole;
        var after = offset + whole.length;
        var close = "</" + name + ">";
        var next = text.indexOf("<", after);
        if (next > after && text.substr(next, close.length) === close) {
            // A text value beside attributes: it is moved when its closing tag is reached.
            return "<" + name + ">" + children + "<_@ttribute>";
        }
        return "<" + name + ">" + children;
    });
}

function wrapTexts(xml) {
    // Closes the "_@ttribute" elements that rewriteAttributes opened before a text value.
    return xml.replace(/<_@ttribute>([^<]*)(<\/[^>]+>)/g, "<_@ttribute>$1</_@ttribute>$2");
}

function closingIndex(xml, name, from) {
    var open = "<" + name + ">";
    var close = "</" + name + ">";
    var depth = 1;
    var at = from;
    while (depth > 0) {
        var nextClose = xml.indexOf(close, at);
        if (nextClose < 0)
            return -1;
        var nextOpen = xml.indexOf(open, at);
        if (nextOpen >= 0 && nextOpen < nextClose) {
            ++depth;
            at = nextOpen + open.length;
        } else {
            --depth;
            if (depth === 0)
                return nextClose;
            at = nextClose + close.length;
        }
    }
    return -1;
}

function convert(xml) {
    var result = {};
    var opening = /<([^\s<>\/!?]+)>/g;
    var position = 0;
    for (;;) {
        opening.lastIndex = position;
        var match = opening.exec(xml);
        if (match === null)
            break;
        var name = match[1];
        var start = match.index + match[0].length;
        var end = closingIndex(xml, name, start);
        if (end < 0)
            break;
        var inner = xml.substring(start, end);
        var value = /<[^>]+>/.test(inner) ? convert(inner) : inner;
        if (Object.prototype.hasOwnProperty.call(result, name)) {
            if (!Array.isArray(result[name]))
                result[name] = [result[name]];
            result[name].push(value);
        } else {
            result[name] = value;
        }
        position = end + name.length + 3;
    }
    return result;
}

function xml2json(xmlStr) {
    return convert(wrapTexts(rewriteAttributes(clean(xmlStr))));
}

var module = { exports: {} };
module.exports = xml2json;

export { xml2json };
export default xml2json;
