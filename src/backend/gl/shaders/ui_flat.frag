// Fills that sample only the atlas's white texel look the same without sampling it.
precision highp float;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
