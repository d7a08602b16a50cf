#version 300 es
precision highp float;

in vec2 v_uv;
in vec4 v_color;
in float v_depth;

uniform vec4 _Color;
uniform vec4 _FogColor;
uniform vec3 _FogParams;  // start, end, on

out vec4 fragColor;

float FogKeep() {
    if (_FogParams.z < 0.5) return 1.0;
    return clamp((_FogParams.y - v_depth) / max(_FogParams.y - _FogParams.x, 1e-4), 0.0, 1.0);
}

void main() {
    vec4 c = _Color * v_color;
    fragColor = vec4(mix(_FogColor.rgb, c.rgb, FogKeep()), c.a);
}
