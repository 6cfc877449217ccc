/*!
<style>.x[data-a] { color: red; }</style>
{"zvproperties": [{"id": "a", "label": "A", "values": [1, 2]}], "zvvariables": ["v1", "v2"]}
*/
me.code = function() { return 1; };
