<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="zh_CN">
<context>
    <name>AboutDialog</name>
    <message>
        <source>Nimbet（托盘插件）</source>
        <translation>Nimbet (complemento del dock)</translation>
    </message>
    <message>
        <source>Dialog</source>
        <translation>Acerca de Nimbet</translation>
    </message>
    <message>
        <source>版本号：20220902</source>
        <translation>Versión 20220902</translation>
    </message>
    <message>
        <source>gitee主页</source>
        <translation>En Gitee</translation>
    </message>
    <message>
        <source>github主页</source>
        <translation>En GitHub</translation>
    </message>
    <message>
        <source>作者：%1</source>
        <translation>Autor: %1</translation>
    </message>
    <message>
        <source>个人博客</source>
        <translation>Blog</translation>
    </message>
</context>
<context>
    <name>NimbetPlugin</name>
    <message>
        <source>监视器</source>
        <translation>Monitor</translation>
    </message>
    <message>
        <source>刷新</source>
        <translation>Actualizar</translation>
    </message>
    <message>
        <source>打开系统监视器</source>
        <translation>Abrir Monitor del sistema</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>Ajustes</translation>
    </message>
    <message>
        <source>关于</source>
        <translation>Acerca de</translation>
    </message>
</context>
<context>
    <name>pluginSettingDialog</name>
    <message>
        <source>颜色对话框</source>
        <translation>Elegir un color</translation>
    </message>
    <message>
        <source>选择颜色</source>
        <translation>Elegir…</translation>
    </message>
    <message>
        <source>系统监控插件设置</source>
        <translation>Ajustes del complemento de monitor del sistema</translation>
    </message>
    <message>
        <source>px</source>
        <translation> px</translation>
    </message>
    <message>
        <source>控件间隔：</source>
        <translation>Espacio:</translation>
    </message>
    <message>
        <source>显示CPU、内存</source>
        <translation>CPU, memoria</translation>
    </message>
    <message>
        <source>显示网速</source>
        <translation>Velocidad de red</translation>
    </message>
    <message>
        <source>显示CPU、内存和网速</source>
        <translation>CPU, memoria y red</translation>
    </message>
    <message>
        <source>显示内容设置：</source>
        <translation>Mostrar:</translation>
    </message>
    <message>
        <source>CPU自定义文字：</source>
        <translation>Texto de CPU:</translation>
    </message>
    <message>
        <source>CPU：</source>
        <translation>CPU:</translation>
    </message>
    <message>
        <source>MEM：</source>
        <translation>MEM:</translation>
    </message>
    <message>
        <source>内存自定义文字：</source>
        <translation>Texto de RAM:</translation>
    </message>
    <message>
        <source>▾</source>
        <translation>▾</translation>
    </message>
    <message>
        <source>上传网速自定义文字：</source>
        <translation>Texto de subida:</translation>
    </message>
    <message>
        <source>下载网速自定义文字：</source>
        <translation>Texto de bajada:</translation>
    </message>
    <message>
        <source>▴</source>
        <translation>▴</translation>
    </message>
    <message>
        <source>字体颜色：</source>
        <translation>Color:</translation>
    </message>
    <message>
        <source>白色</source>
        <translation>Blanco</translation>
    </message>
    <message>
        <source>黑色</source>
        <translation>Negro</translation>
    </message>
    <message>
        <source>跟随系统</source>
        <translation>Sistema</translation>
    </message>
    <message>
        <source>字体大小：</source>
        <translation>Tamaño:</translation>
    </message>
    <message>
        <source>文字模式设置</source>
        <translation>Modo texto</translation>
    </message>
    <message>
        <source>CPU显示设置</source>
        <translation>Gráfico de CPU</translation>
    </message>
    <message>
        <source>工作颜色</source>
        <translation>Color carga</translation>
    </message>
    <message>
        <source>边框颜色</source>
        <translation>Borde</translation>
    </message>
    <message>
        <source>%</source>
        <translation> px</translation>
    </message>
    <message>
        <source>边框圆角</source>
        <translation>Esquinas</translation>
    </message>
    <message>
        <source>背景颜色</source>
        <translation>Fondo</translation>
    </message>
    <message>
        <source>显示宽度</source>
        <translation>Ancho</translation>
    </message>
    <message>
        <source>显示高度</source>
        <translation>Alto</translation>
    </message>
    <message>
        <source>CPU图表</source>
        <translation>CPU</translation>
    </message>
    <message>
        <source>内存显示设置</source>
        <translation>Gráfico de memoria</translation>
    </message>
    <message>
        <source>使用颜色</source>
        <translation>Color de uso</translation>
    </message>
    <message>
        <source>内存图表</source>
        <translation>Memoria</translation>
    </message>
    <message>
        <source>网络显示设置</source>
        <translation>Gráfico de red</translation>
    </message>
    <message>
        <source>上传封顶流量值</source>
        <translation>Subida máx.:</translation>
    </message>
    <message>
        <source>KB</source>
        <translation> KB/s</translation>
    </message>
    <message>
        <source>上传颜色</source>
        <translation>Subida</translation>
    </message>
    <message>
        <source>下载封顶流量值</source>
        <translation>Bajada máx.:</translation>
    </message>
    <message>
        <source>下载颜色</source>
        <translation>Bajada</translation>
    </message>
    <message>
        <source>网络图表</source>
        <translation>Red</translation>
    </message>
    <message>
        <source>显示图表</source>
        <translation>Gráficos visibles</translation>
    </message>
    <message>
        <source>网络</source>
        <translation>Red</translation>
    </message>
    <message>
        <source>CPU</source>
        <translation>CPU</translation>
    </message>
    <message>
        <source>内存</source>
        <translation>Memoria</translation>
    </message>
    <message>
        <source>图表模式设置</source>
        <translation>Modo gráfico</translation>
    </message>
    <message>
        <source>使用图表模式 </source>
        <translation>Modo gráfico</translation>
    </message>
    <message>
        <source>更新间隔：</source>
        <translation>Intervalo:</translation>
    </message>
    <message>
        <source>ms</source>
        <translation> ms</translation>
    </message>
    <message>
        <source>气泡电池信息：</source>
        <translation>Batería:</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>No</translation>
    </message>
    <message>
        <source>打开</source>
        <translation>Sí</translation>
    </message>
    <message>
        <source>px</source>
        <comment>font size in points</comment>
        <translation> pt</translation>
    </message>
    <message>
        <source>刻度方式</source>
        <translation>Escala</translation>
    </message>
    <message>
        <source>固定封顶值</source>
        <translation>Máx. fijo</translation>
    </message>
    <message>
        <source>自动</source>
        <translation>Automática</translation>
    </message>
    <message>
        <source>网络接口：</source>
        <translation>Interfaces:</translation>
    </message>
    <message>
        <source>全部（除lo）</source>
        <translation>Todas salvo lo</translation>
    </message>
    <message>
        <source>仅物理接口</source>
        <translation>Solo físicas</translation>
    </message>
    <message>
        <source>指定接口</source>
        <translation>Una por nombre</translation>
    </message>
    <message>
        <source>接口名称：</source>
        <translation>Nombre:</translation>
    </message>
</context>
</TS>
